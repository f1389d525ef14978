import { useEffect, useRef, useState } from 'preact/hooks';
import type { ClubSettings, User } from '../../core/records';
import { ApiError, describeError } from '../../core/api-client';
import { clubName, DEFAULT_SETTINGS } from '../../core/branding';
import { trimText } from '../../core/format';
import { login, register } from '../../core/api/accounts';
import {
  getServerBase,
  loadRemember,
  saveSession,
  sessionKept,
  setServerBase,
} from '../../core/session';
import { isServerAddress, SERVER_ADDRESS_RULE_TEXT } from '../../core/server-address';
import { isDesktopShell } from '../../core/shell-bridge';
import { Spinner } from '../common/Spinner';
import { Toast } from '../common/Toast';
import { useAction } from '../common/useAction';
import { useUrlOpener } from '../common/useUrlOpener';
import { TabList } from '../common/TabList';
import { Field } from '../common/Field';
import { takeEntryCardInput } from './entryCard';
import { LogoBadge } from './LogoBadge';
import { ServerRow } from './ServerRow';

type Mode = 'login' | 'register';

const MODES: readonly { key: Mode; label: string }[] = [
  { key: 'login', label: '登录' },
  { key: 'register', label: '注册' },
];

const UNREACHABLE_TEXT =
  '连不上服务器。若你在社团/实验室局域网内测，请点下方「服务器设置」，把地址改成发起人提供的 http://<内网IP>:8000';

const NOT_REMEMBERED_TEXT = '系统钥匙环不可用，本次登录不会被记住';

const TOKEN_STILL_STORED_TEXT =
  '已退出登录，但未能从系统钥匙环中清除记住的登录信息；下次启动时将再次清除';

/**
 * The sign-in and registration card shown while nobody is signed in. `tokenStillStored` tells
 * that the shell could not forget the last remembered sign-in.
 */
export function LoginView({
  settings,
  tokenStillStored = false,
  onAuthed,
}: {
  settings: ClubSettings | null;
  tokenStillStored?: boolean;
  onAuthed: (user: User) => void;
}) {
  // Typed on the entry document's card before the script ran; it goes on here.
  const [early] = useState(takeEntryCardInput);
  const [mode, setMode] = useState<Mode>('login');
  const [username, setUsername] = useState(early?.username ?? '');
  const [password, setPassword] = useState(early?.password ?? '');
  const [studentNumber, setStudentNumber] = useState('');
  const [invitationCode, setInvitationCode] = useState('');
  const [remember, setRemember] = useState(() => early?.remember ?? loadRemember());
  const [serverOpen, setServerOpen] = useState(false);
  const [serverCurrent, setServerCurrent] = useState(getServerBase);
  const [error, setError] = useState('');
  const [notice, setNotice] = useState('');
  const [openFailedText, openUrl] = useUrlOpener();
  const userNameField = useRef<HTMLInputElement>(null);
  const passwordField = useRef<HTMLInputElement>(null);
  const card = useRef<HTMLElement>(null);
  // Signed in for this run only, because the keyring did not take the token: the member reads so
  // here, then goes on.
  const [signedInForRun, setSignedInForRun] = useState<User | null>(null);

  // The card starts the keyboard in its first field, also after signing out; a field the member
  // is already typing in on the entry document's card keeps it.
  useEffect(() => {
    if (!card.current?.contains(document.activeElement)) userNameField.current?.focus();
  }, []);

  const subtitle = settings?.welcome_text || DEFAULT_SETTINGS.welcome_text;
  const registering = mode === 'register';

  function switchMode(next: Mode) {
    setMode(next);
    setError('');
    setNotice('');
  }

  function saveServer(typed: string) {
    // Anything else would be stored and every request sent nowhere.
    if (!isServerAddress(typed)) {
      setError(SERVER_ADDRESS_RULE_TEXT);
      setNotice('');
      return;
    }
    setServerBase(typed);
    setServerCurrent(getServerBase());
    setNotice('服务器地址已保存');
    setError('');
  }

  function openPrivacyPage() {
    if (!isDesktopShell()) return;
    openUrl(`${serverCurrent}/privacy`);
  }

  const sending = useAction(async () => {
    setError('');
    setNotice('');
    if (registering && !trimText(invitationCode)) {
      setError('注册需填写邀请码');
      return;
    }
    try {
      if (registering) {
        await register({
          username,
          password,
          studentId: studentNumber,
          inviteCode: invitationCode,
        });
        switchMode('login');
        setNotice('注册成功，请登录');
        // The user name and password stay filled in; the keyboard goes on from the password.
        passwordField.current?.focus();
      } else {
        const result = await login(username, password);
        saveSession(result.token, result.user, remember);
        if (await sessionKept()) onAuthed(result.user);
        else setSignedInForRun(result.user);
      }
    } catch (failure) {
      if (failure instanceof ApiError && failure.status === 0) {
        setServerOpen(true);
        setError(UNREACHABLE_TEXT);
      } else {
        setError(describeError(failure));
      }
    }
  });
  const busy = sending.busy;
  const send = sending.run;

  // Sent on the entry document's card before the views took it over: sent now.
  useEffect(() => {
    if (early?.sent) void send();
  }, [early, send]);

  // A button clicked there (a tab, the server settings): clicked again now.
  useEffect(() => {
    if (!early?.clicked) return;
    const buttons = Array.from(card.current?.querySelectorAll('button') ?? []);
    buttons.find((button) => button.textContent?.trim() === early.clicked)?.click();
  }, [early]);

  function submit(event: Event) {
    event.preventDefault();
    if (signedInForRun) onAuthed(signedInForRun);
    else void sending.run();
  }

  return (
    <main class="auth-wrap" ref={card}>
      <div class="auth-card">
        <div class="auth-head">
          <LogoBadge settings={settings} />
          <h1 class="auth-title">{clubName(settings)}</h1>
          <p class="auth-subtitle">{subtitle}</p>
        </div>
        <TabList
          tabs={MODES}
          active={mode}
          onChoose={switchMode}
          listClass="auth-tabs"
          tabClass="auth-tab"
          chooseOnMove
        />
        <form class="auth-form" onSubmit={submit}>
          <Field
            label="用户名"
            control={(id) => (
              <input
                id={id}
                ref={userNameField}
                name="username"
                // The entry document's card takes the keys typed before the script runs.
                autoFocus
                type="text"
                placeholder="请输入用户名"
                required
                autocomplete="username"
                value={username}
                onInput={(event) => setUsername(event.currentTarget.value)}
              />
            )}
          />
          <Field
            label="密码"
            control={(id) => (
              <input
                id={id}
                ref={passwordField}
                name="password"
                type="password"
                placeholder="请输入密码"
                required
                autocomplete={registering ? 'new-password' : 'current-password'}
                value={password}
                onInput={(event) => setPassword(event.currentTarget.value)}
              />
            )}
          />
          {registering && (
            <>
              <Field
                label="学号"
                control={(id) => (
                  <input
                    id={id}
                    type="text"
                    placeholder="请输入学号（选填）"
                    value={studentNumber}
                    onInput={(event) => setStudentNumber(event.currentTarget.value)}
                  />
                )}
              />
              <Field
                label="邀请码"
                required
                control={(id) => (
                  <input
                    id={id}
                    type="text"
                    placeholder="请输入邀请码（必填）"
                    required
                    value={invitationCode}
                    onInput={(event) => setInvitationCode(event.currentTarget.value)}
                  />
                )}
              />
            </>
          )}
          {!registering && (
            <label class="remember-row">
              <input
                type="checkbox"
                name="remember"
                checked={remember}
                onChange={(event) => setRemember(event.currentTarget.checked)}
              />
              记住登录态
            </label>
          )}
          {tokenStillStored && (
            <div class="alert alert-error" role="alert">
              {TOKEN_STILL_STORED_TEXT}
            </div>
          )}
          {signedInForRun && (
            <div class="alert alert-error" role="alert">
              {NOT_REMEMBERED_TEXT}
            </div>
          )}
          {error ? (
            <div class="alert alert-error" role="alert">
              {error}
            </div>
          ) : (
            notice && (
              <div class="alert alert-ok" role="status">
                {notice}
              </div>
            )
          )}
          <button type="submit" class="btn-primary" disabled={busy}>
            {busy ? (
              <>
                <Spinner />
                请稍候…
              </>
            ) : signedInForRun ? (
              '继续'
            ) : registering ? (
              '注 册'
            ) : (
              '登 录'
            )}
          </button>
        </form>
        <ServerRow
          open={serverOpen}
          current={serverCurrent}
          onToggle={() => setServerOpen((open) => !open)}
          onSave={saveServer}
        />
        <p class="privacy-note">
          注册/登录即代表同意
          <button type="button" class="link-btn" onClick={openPrivacyPage}>
            《隐私政策》
          </button>
        </p>
      </div>
      <Toast text={openFailedText} />
    </main>
  );
}
