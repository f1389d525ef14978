// Typed access to the desktop shell's command bridge. The shell defines `window.__GEARLOOM__`
// before the interface runs; in an ordinary browser it is absent.

export type BridgeBody = Blob | ArrayBuffer | Uint8Array<ArrayBuffer>;

export interface GearloomBridge {
  /** JSON arguments in, JSON result out; rejects with Error(text) on failure. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Raw bytes as body, arguments as text headers; answers as `invoke`. */
  invokeBytes(command: string, body: BridgeBody, headers: Record<string, string>): Promise<unknown>;
}

declare global {
  interface Window {
    __GEARLOOM__?: GearloomBridge;
  }
}

function bridge(): GearloomBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__GEARLOOM__;
}

/** True inside the desktop shell, false in an ordinary browser. */
export function isDesktopShell(): boolean {
  return bridge() !== undefined;
}

function requireBridge(command: string): GearloomBridge {
  const found = bridge();
  if (!found) throw new Error(`command ${command} needs the desktop shell`);
  return found;
}

/** Whether a command's answer is an object whose fields can be looked at. */
export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null;

export function invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
  return requireBridge(command).invoke(command, args);
}

/** Hands a `mailto:`, `tel:`, `http:` or `https:` address to the system's default handler. */
export async function openExternalUrl(url: string): Promise<void> {
  await invoke('opener.open_url', { url });
}

/** A message box: native inside the shell, which routes `alert` to it; the browser's elsewhere. */
export function showMessageBox(message: string): void {
  window.alert(message);
}

/**
 * Tells the shell the member's server address and sign-in: the shell fetches downloads only from
 * that server, with that token, which the page never passes along with a download. Outside the
 * shell, and when the shell refuses (an address that is not http or https), nothing happens.
 */
export function tellShellServer(address: string): void {
  if (isDesktopShell()) invoke('club.server', { address }).catch(() => undefined);
}

export function tellShellToken(token: string | null): void {
  if (isDesktopShell()) invoke('club.token', { token }).catch(() => undefined);
}

/** The shell's protected store for the remembered token. */
export interface TokenVault {
  read(): Promise<string | null>;
  /** True when the token outlives this run; false when the system keyring did not take it. */
  write(token: string): Promise<boolean>;
  remove(): Promise<void>;
}

/** The shell's token vault, or null outside the shell, where no protected store exists. */
export function shellTokenVault(): TokenVault | null {
  if (!isDesktopShell()) return null;
  return {
    async read() {
      const token = await invoke('vault.read');
      return typeof token === 'string' ? token : null;
    },
    async write(token) {
      return (await invoke('vault.write', { token })) !== false;
    },
    async remove() {
      await invoke('vault.remove');
    },
  };
}

/** The event the shell dispatches on `window` when the member activates a notification it showed. */
export const NOTIFICATION_ACTIVATED_EVENT = 'gearloom:notification-activated';

/**
 * Asks the shell for a desktop notification in the application's name. Outside the shell there is
 * none; a notification the desktop cannot show is no reason to disturb the page.
 */
export function showDesktopNotification(title: string, body: string): void {
  if (isDesktopShell()) invoke('notification.show', { title, body }).catch(() => undefined);
}

/** Runs `listener` whenever the member activates one of the shell's notifications; undoes it. */
export function onNotificationActivated(listener: () => void): () => void {
  window.addEventListener(NOTIFICATION_ACTIVATED_EVENT, listener);
  return () => window.removeEventListener(NOTIFICATION_ACTIVATED_EVENT, listener);
}
