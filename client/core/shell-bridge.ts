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

/** The native save dialog with the name filled in; the chosen path, or null when cancelled. */
export async function saveFileDialog(defaultPath: string): Promise<string | null> {
  const chosen = await invoke('dialog.save', { options: { defaultPath } });
  return typeof chosen === 'string' ? chosen : null;
}

/** The head of a download the shell sent; a 2xx answer's body waits in the shell under `id`. */
export interface ShellDownloadHead {
  status: number;
  contentDisposition: string | null;
  /** Set for a 2xx answer. */
  id: number | null;
  /** The body's length when the server gave one. */
  size: number | null;
  /** An error answer's body as text (its start only). */
  errorBody: string;
}

const numberOr = <T>(value: unknown, fallback: T) =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;
const textOr = <T>(value: unknown, fallback: T) => (typeof value === 'string' ? value : fallback);

/**
 * Sends a GET from the shell itself, so that the body can stream to disk without passing through
 * the page; answers once the head has arrived and rejects when no answer came.
 */
export async function startShellDownload(
  url: string,
  authorization: string | null,
  limits: { answerMs: number; idleMs: number },
): Promise<ShellDownloadHead> {
  const answer = await invoke('download.start', {
    url,
    ...(authorization ? { authorization } : {}),
    ...limits,
  });
  const head = (typeof answer === 'object' && answer !== null ? answer : {}) as Record<
    string,
    unknown
  >;
  return {
    status: numberOr(head.status, 0),
    contentDisposition: textOr(head.contentDisposition, null),
    id: numberOr(head.id, null),
    size: numberOr(head.size, null),
    errorBody: textOr(head.body, ''),
  };
}

/** The server's answer broke off or fell silent while its body was being saved; nothing was kept. */
export class DownloadInterrupted extends Error {
  override readonly name = 'DownloadInterrupted';
}

/**
 * Streams the held body into `path`, which must be a path the save dialog has just returned;
 * rejects with `DownloadInterrupted` when the server's answer did not arrive whole.
 */
export async function saveShellDownload(id: number, path: string): Promise<void> {
  const answer = await invoke('download.save', { id, path });
  if (typeof answer === 'object' && answer !== null && 'interrupted' in answer) {
    throw new DownloadInterrupted(String(answer.interrupted));
  }
}

/** Bytes of a download written so far, and its length when known. */
export async function shellDownloadProgress(
  id: number,
): Promise<{ written: number; total: number | null }> {
  const answer = await invoke('download.progress', { id });
  const progress = (typeof answer === 'object' && answer !== null ? answer : {}) as Record<
    string,
    unknown
  >;
  return { written: numberOr(progress.written, 0), total: numberOr(progress.total, null) };
}

/** Drops a held download that will not be saved. */
export async function discardShellDownload(id: number): Promise<void> {
  await invoke('download.discard', { id });
}

/** The shell's protected store for the remembered token. */
export interface TokenVault {
  read(): Promise<string | null>;
  write(token: string): Promise<void>;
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
      await invoke('vault.write', { token });
    },
    async remove() {
      await invoke('vault.remove');
    },
  };
}
