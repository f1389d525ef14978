import { useEffect, useState } from 'preact/hooks';
import type { ClubSettings, User } from '../../core/records';
import { setUnauthorizedHandler } from '../../core/api-client';
import { applyTheme } from '../../core/branding';
import { fetchMe } from '../../core/api/accounts';
import { fetchSettings } from '../../core/api/settings';
import { loadToken, loadUser, subscribeTokenRemovalFailure } from '../../core/session';
import { LoginView } from '../login/LoginView';
import { loadHomeShell, type HomeShellView } from './homeShellLoader';
import { OfflineBar } from './OfflineBar';
import { StartSpinner } from './StartSpinner';

/** The top of the interface: restores a stored session, then shows the login card or the home. */
export function AppRoot() {
  const [user, setUser] = useState<User | null>(null);
  // Without a stored sign-in the very first frame is the login card, never a spinner.
  const [starting, setStarting] = useState(() => loadToken() !== null && loadUser() !== null);
  const [settings, setSettings] = useState<ClubSettings | null>(null);
  const [tokenStillStored, setTokenStillStored] = useState(false);
  const [HomeShell, setHomeShell] = useState<HomeShellView | null>(null);
  const [homeLoadFailure, setHomeLoadFailure] = useState<{ failure: unknown } | null>(null);

  // The home frame comes when somebody is signed in: a stored sign-in from the start, else once the
  // login card is sent (its answer takes longer than the chunk), so the card's first paint and
  // memory carry none of it.
  const signedIn = user !== null;
  useEffect(() => {
    const prefetch = () => void loadHomeShell().catch(() => {});
    window.addEventListener('submit', prefetch, { capture: true, once: true });
    return () => window.removeEventListener('submit', prefetch, { capture: true });
  }, []);
  useEffect(() => {
    if (!signedIn) return;
    loadHomeShell().then(
      (view) => setHomeShell(() => view),
      (failure: unknown) => setHomeLoadFailure({ failure }),
    );
  }, [signedIn]);

  useEffect(() => {
    applyTheme(settings);
  }, [settings]);

  useEffect(() => subscribeTokenRemovalFailure(() => setTokenStillStored(true)), []);

  useEffect(() => {
    setUnauthorizedHandler(() => setUser(null));
    loadSettings();

    const token = loadToken();
    const stored = loadUser();
    if (!token || !stored) {
      setStarting(false);
      return;
    }
    setUser(stored);
    // A failure keeps the stored record; after a 401 the handler above has already signed out.
    fetchMe()
      .then(setUser, () => {})
      .finally(() => setStarting(false));
  }, []);

  function loadSettings() {
    fetchSettings().then(setSettings, () => {});
  }

  // The views' error boundary shows the failure and draws everything anew on "重试".
  if (homeLoadFailure) throw homeLoadFailure.failure;
  if (starting || (user && !HomeShell)) return <StartSpinner />;
  return (
    <>
      <OfflineBar />
      {user && HomeShell ? (
        <HomeShell
          user={user}
          settings={settings}
          onRefreshSettings={loadSettings}
          onLogout={() => setUser(null)}
        />
      ) : (
        <LoginView
          settings={settings}
          tokenStillStored={tokenStillStored}
          onAuthed={(signedIn) => {
            setTokenStillStored(false);
            setUser(signedIn);
          }}
        />
      )}
    </>
  );
}
