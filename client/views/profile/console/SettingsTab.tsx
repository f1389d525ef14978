import { useEffect, useState } from 'preact/hooks';
import { describeError } from '../../../core/api-client';
import {
  DEFAULT_SETTINGS,
  clubName,
  isThemeColor,
  logoFileProblem,
  logoUrl,
} from '../../../core/branding';
import { trimText } from '../../../core/format';
import type { ClubSettings, User } from '../../../core/records';
import { deleteLogo, saveSettings, uploadLogo } from '../../../core/api/settings';
import { DropHint, useFileDrop } from '../../common/useFileDrop';
import { useLogoImage } from '../../common/useLogoImage';
import { CounselorList } from './CounselorList';
import type { ConsoleTools } from './consoleTools';
import { Field, TextField } from '../../common/Field';
import type { LogoChoice } from './useLogoChoice';

export interface SettingsDraft {
  clubName: string;
  themeColor: string;
  welcomeText: string;
}

function draftOf(settings: ClubSettings | null): SettingsDraft {
  const from = settings ?? DEFAULT_SETTINGS;
  return {
    clubName: from.club_name,
    themeColor: from.theme_color,
    welcomeText: from.welcome_text,
  };
}

/**
 * The settings form's texts: filled from the club settings when shown and again whenever they
 * change (after a save the home frame reloads them), which replaces what was typed.
 */
export function useSettingsDraft(settings: ClubSettings | null) {
  const [draft, setDraft] = useState(() => draftOf(settings));
  useEffect(() => setDraft(draftOf(settings)), [settings]);
  return [draft, setDraft] as const;
}

const DEFAULT_PICKER_COLOR = '#0b57d0';

/** "基础设置": the club's name, colour, welcome text and logo, and the counsellors. */
export function SettingsTab({
  me,
  settings,
  draft,
  onDraftChange,
  logo,
  members,
  quiet,
  tools,
  onSettingsSaved,
}: {
  me: User;
  settings: ClubSettings | null;
  draft: SettingsDraft;
  onDraftChange: (change: (draft: SettingsDraft) => SettingsDraft) => void;
  logo: LogoChoice;
  members: User[] | undefined;
  quiet: boolean;
  tools: ConsoleTools;
  onSettingsSaved: () => void;
}) {
  const edit = (field: keyof SettingsDraft) => (value: string) =>
    onDraftChange((held) => ({ ...held, [field]: value }));

  const save = () => {
    if (tools.busy) return;
    const name = trimText(draft.clubName);
    const color = trimText(draft.themeColor);
    const welcome = trimText(draft.welcomeText);
    if (name === '') {
      tools.toast('社团名称不能为空');
      return;
    }
    if (!isThemeColor(color)) {
      tools.toast('主题色请填 #RRGGBB 格式的十六进制颜色');
      return;
    }
    const newLogo = logo.file;
    void tools.run(async () => {
      try {
        await saveSettings({ club_name: name, theme_color: color, welcome_text: welcome });
        // The texts are saved first; when the logo then fails it stays chosen for another try.
        if (newLogo) {
          await uploadLogo(newLogo);
          logo.drop();
        }
      } catch (failure) {
        tools.toast(describeError(failure, '保存失败，请重试'));
        return;
      }
      tools.toast('设置已保存，客户端即时生效');
      onSettingsSaved();
      await tools.reload();
    });
  };

  const restoreLogo = () =>
    void tools.run(async () => {
      try {
        await deleteLogo();
      } catch (failure) {
        tools.toast(describeError(failure, '恢复失败，请重试'));
        return;
      }
      logo.drop();
      tools.toast('已恢复默认图标');
      onSettingsSaved();
    });

  const takeLogo = (file: File | undefined) => {
    if (!file) return;
    const problem = logoFileProblem(file);
    if (problem === 'type') tools.toast('图标仅支持 png/jpg/jpeg/webp/gif');
    else if (problem === 'size') tools.toast('图标不能超过 2MB');
    else logo.choose(file);
  };
  const chooseLogo = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Reset, so that choosing the same file again is a new choice.
    input.value = '';
    takeLogo(file);
  };
  const logoDrop = useFileDrop((files) => takeLogo(files[0]), tools.busy);

  const currentLogo = settings ? logoUrl(settings) : null;
  const currentImage = useLogoImage(currentLogo);
  const previewImage = logo.preview ?? currentImage;

  return (
    <>
      <h3 class="msg-sent-title">个性化设置</h3>
      <form
        class="cfg-form"
        onSubmit={(event) => {
          event.preventDefault();
          save();
        }}
      >
        <TextField
          label="社团名称（登录页与客户端标题）"
          maxLength={32}
          placeholder="如：Gearloom"
          value={draft.clubName}
          onInput={edit('clubName')}
        />
        <Field
          label="主题色（#RRGGBB）"
          control={(id) => (
            <div class="cfg-color-row">
              <input
                id={id}
                type="text"
                maxLength={7}
                placeholder="#0B57D0"
                value={draft.themeColor}
                onInput={(event) => edit('themeColor')(event.currentTarget.value)}
              />
              <input
                type="color"
                class="cfg-color-picker"
                aria-label="取色器"
                value={
                  isThemeColor(draft.themeColor)
                    ? draft.themeColor.toLowerCase()
                    : DEFAULT_PICKER_COLOR
                }
                onInput={(event) => edit('themeColor')(event.currentTarget.value.toUpperCase())}
              />
            </div>
          )}
        />
        <TextField
          label="欢迎语（登录页副标题）"
          maxLength={64}
          placeholder="如：机器人竞赛项目知识传承平台"
          value={draft.welcomeText}
          onInput={edit('welcomeText')}
        />
        <Field
          label="社团图标（≤2MB，png/jpg/jpeg/webp/gif）"
          control={(id) => (
            <div
              class={logoDrop.over ? 'cfg-logo-row drop-over' : 'cfg-logo-row'}
              {...logoDrop.handlers}
            >
              <div class="avatar cfg-logo-preview">
                {previewImage ? (
                  <img src={previewImage} alt="图标预览" />
                ) : (
                  <span aria-hidden="true">{Array.from(clubName(settings))[0]}</span>
                )}
              </div>
              <input
                id={id}
                type="file"
                accept="image/png,image/jpeg,image/webp,image/gif"
                disabled={tools.busy}
                onChange={(event) => chooseLogo(event.currentTarget)}
              />
              {currentLogo && !logo.file && (
                <button
                  type="button"
                  class="btn-ghost btn-small btn-danger"
                  disabled={tools.busy}
                  onClick={restoreLogo}
                >
                  恢复默认图标
                </button>
              )}
              {logoDrop.over && <DropHint />}
            </div>
          )}
        />
        <div>
          <button type="submit" class="btn-primary btn-small" disabled={tools.busy}>
            {tools.busy ? '保存中…' : '保存设置'}
          </button>
        </div>
        <p class="zc-upload-tip">保存后所有客户端登录页/主题色即时生效，无需重装升级</p>
      </form>
      <h3 class="msg-sent-title">辅导员管理（综测审核权限）</h3>
      <CounselorList me={me} members={members} quiet={quiet} tools={tools} />
    </>
  );
}
