import { useRef, useState } from 'preact/hooks';
import { describeError } from '../../../core/api-client';
import { trimText } from '../../../core/format';
import type { ClubSettings, ReviewVerb, User } from '../../../core/records';
import { ErrorBanner } from '../../common/ErrorBanner';
import { TabList } from '../../common/TabList';
import { useLoad } from '../../common/useLoad';
import { useFocusRescue } from '../../common/useFocusRescue';
import { useNextRowFocus } from '../../common/useNextRowFocus';
import { ProfileSection } from '../ProfileSection';
import {
  emptiedAfterFailure,
  loadAdminTab,
  NO_ADMIN_LISTS,
  type AdminLists,
  type AdminTab,
} from './adminLists';
import type { ConsoleTools } from './consoleTools';
import { DownloadLogTab } from './DownloadLogTab';
import { EMPTY_NOTICE, NoticeTab, type NoticeDraft } from './NoticeTab';
import { RejectDialog } from './RejectDialog';
import { REVIEW_QUEUES, ReviewQueue, type QueueKind } from './ReviewQueue';
import { SettingsTab, useSettingsDraft } from './SettingsTab';
import { useLogoChoice } from './useLogoChoice';

/** An unlock request or a work being sent back, with the title the dialog names. */
interface Rejecting {
  kind: QueueKind;
  id: number;
  title: string;
}

const TAB_NAMES: Readonly<Record<AdminTab, string>> = {
  unlock: '解锁审批',
  project: '作品审核',
  logs: '下载日志',
  message: '发通知',
  config: '基础设置',
};

/** The count beside a queue's tab, once that queue is loaded. */
const countOf = (list: readonly unknown[] | undefined) => (list ? `（${list.length}）` : '');

/**
 * The administrators' section "管理": review queues, download log, notices and settings. What is
 * typed in a tab, the log page and a chosen logo survive a change of tab; each change loads the
 * chosen tab again.
 */
export function AdminConsole({
  me,
  settings,
  onSettingsSaved,
  busy,
  run,
  showToast,
  onReviewed,
}: {
  me: User;
  settings: ClubSettings | null;
  onSettingsSaved: () => void;
  busy: boolean;
  run: (job: () => Promise<void>) => Promise<void>;
  showToast: (text: string) => void;
  /** Loads the member's own lists again after a review. */
  onReviewed: () => Promise<void>;
}) {
  const [tab, setTab] = useState<AdminTab>('unlock');
  const [logPage, setLogPage] = useState(1);
  // Each tab's answer joins the lists held; a failure is shown briefly by the toast and lastingly
  // by the banner.
  const adminLoad = useLoad<AdminLists, Partial<AdminLists>>(
    () => loadAdminTab(tab, logPage),
    [tab, logPage],
    {
      fallback: '加载失败，请稍后重试',
      merge: (held, answer) => ({
        ...(held ?? NO_ADMIN_LISTS),
        ...answer,
      }),
      afterFailure: (held) => ({ ...(held ?? NO_ADMIN_LISTS), ...emptiedAfterFailure(tab) }),
      onFailure: (failure) => showToast(describeError(failure, '加载失败')),
    },
  );
  const { error, reload } = adminLoad;
  const lists = adminLoad.data ?? NO_ADMIN_LISTS;
  const [rejecting, setRejecting] = useState<Rejecting | null>(null);
  const [rejectReason, setRejectReason] = useState('');
  const [notice, setNotice] = useState<NoticeDraft>(EMPTY_NOTICE);
  const [settingsDraft, setSettingsDraft] = useSettingsDraft(settings);
  const logo = useLogoChoice();
  const panel = useRef<HTMLDivElement>(null);
  const rescueFocus = useFocusRescue(panel);
  const queueFocus = useNextRowFocus(
    tab === 'unlock' || tab === 'project'
      ? REVIEW_QUEUES[tab].rows(lists)?.map((row) => row.id)
      : undefined,
    busy,
  );
  const tools: ConsoleTools = { busy, run, toast: showToast, reload };
  const quiet = error !== '';

  const review = (kind: Rejecting['kind'], id: number, verb: ReviewVerb, reason = '') =>
    void run(async () => {
      try {
        await REVIEW_QUEUES[kind].review(id, verb, reason);
      } catch (failure) {
        // The dialog stays open with its reason, so a failed rejection need not be typed again.
        showToast(describeError(failure, '操作失败，请重试'));
        return;
      }
      showToast(verb === 'approve' ? '已通过' : '已打回');
      setRejecting(null);
      setRejectReason('');
      queueFocus.decided(id);
      await Promise.all([reload(), onReviewed()]);
    });

  const openReject = (target: Rejecting) => {
    setRejectReason('');
    setRejecting(target);
  };

  const tabs = (Object.keys(TAB_NAMES) as AdminTab[]).map((key) => ({
    key,
    label:
      TAB_NAMES[key] +
      (key === 'unlock' || key === 'project' ? countOf(REVIEW_QUEUES[key].rows(lists)) : ''),
  }));

  return (
    <ProfileSection
      title="管理"
      extraClass="admin-section"
      onFocusOut={rescueFocus}
      head={
        <TabList
          tabs={tabs}
          active={tab}
          onChoose={setTab}
          listClass="admin-tabs"
          tabClass="admin-tab"
          label="管理"
        />
      }
    >
      {error && <ErrorBanner icon="📶" text={error} onRetry={() => void reload()} />}
      <div ref={panel} class="admin-list" role="tabpanel" aria-label={TAB_NAMES[tab]} tabIndex={-1}>
        {(tab === 'unlock' || tab === 'project') && (
          <ReviewQueue
            key={tab}
            queue={REVIEW_QUEUES[tab]}
            heading={TAB_NAMES[tab]}
            lists={lists}
            quiet={quiet}
            busy={busy}
            rowFocus={queueFocus}
            onApprove={(id) => review(tab, id, 'approve')}
            onReject={(id, title) => openReject({ kind: tab, id, title })}
          />
        )}
        {tab === 'logs' && (
          <DownloadLogTab
            entries={lists.logEntries}
            total={lists.logTotal}
            page={logPage}
            quiet={quiet}
            onPage={setLogPage}
          />
        )}
        {tab === 'message' && (
          <NoticeTab
            me={me}
            recipients={lists.recipients}
            sentNotices={lists.sentNotices}
            quiet={quiet}
            draft={notice}
            onDraftChange={setNotice}
            tools={tools}
          />
        )}
        {tab === 'config' && (
          <SettingsTab
            me={me}
            settings={settings}
            draft={settingsDraft}
            onDraftChange={setSettingsDraft}
            logo={logo}
            members={lists.members}
            quiet={quiet}
            tools={tools}
            onSettingsSaved={onSettingsSaved}
          />
        )}
      </div>
      {rejecting && (
        <RejectDialog
          title={rejecting.title}
          reason={rejectReason}
          busy={busy}
          onReasonChange={setRejectReason}
          onCancel={() => setRejecting(null)}
          onConfirm={() => {
            if (trimText(rejectReason) !== '') {
              review(rejecting.kind, rejecting.id, 'reject', rejectReason);
            }
          }}
        />
      )}
    </ProfileSection>
  );
}
