// A download from the club server, from its head to the saved file. Inside the shell the shell
// owns it: it sends the request with the member's token, reads the body ahead while it asks for a
// place in the save dialog, and streams it there, answering the path it saved to; the page only
// asks and is told, and the body never passes through it. In a browser the page reads the body and
// hands it to the browser's own download.
//
// Progress is polled: the bridge answers calls and has no way to push events to the page, and a
// call every 200 ms costs next to nothing beside the transfer it reports on.

import {
  ApiError,
  connectionFailureText,
  downloadFailure,
  fetchDownload,
  parseContentDisposition,
  safeFileName,
  type FetchedDownload,
} from './api-client';
import type { ProgressListener } from './progress';
import { getServerBase } from './session';
import { invoke, isDesktopShell, isRecord } from './shell-bridge';
import { timeLimits } from './time-limits';

/** A download whose head has arrived; nothing of its body has been saved yet. */
export interface OpenedDownload {
  /** From `Content-Disposition`; "download" when it gives none. */
  filename: string;
  /** The body's length when the server gave one. */
  size: number | null;
  /**
   * Saves the body, once: inside the shell into the place the member picks in the save dialog
   * (the path saved to, or null when the dialog or the download was cancelled); in a browser as a
   * browser download (null). A body that breaks off fails with the connection text.
   */
  save(onProgress?: ProgressListener): Promise<string | null>;
  /** Ends the download at any stage; nothing of it is kept. */
  cancel(): void;
}

const PROGRESS_POLL_MS = 200;
const DOWNLOAD_URL_LIFETIME_MS = 5000;

/**
 * Starts a download with the member's token and gives back its head; any 401 signs out.
 * `announcedSize`, the size the server gave for the file beforehand, caps what the shell saves.
 */
export function openDownload(
  path: string,
  announcedSize: number | null = null,
): Promise<OpenedDownload> {
  return isDesktopShell() ? openInShell(path, announcedSize) : openInBrowser(path);
}

const numberOr = <T>(value: unknown, fallback: T) =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;
const textOr = <T>(value: unknown, fallback: T) => (typeof value === 'string' ? value : fallback);

async function openInShell(path: string, announcedSize: number | null): Promise<OpenedDownload> {
  const { answerMs, idleMs } = timeLimits;
  let head: Record<string, unknown>;
  try {
    const answer = await invoke('download.start', {
      url: getServerBase() + path,
      answerMs,
      idleMs,
      ...(announcedSize === null ? {} : { size: announcedSize }),
    });
    head = isRecord(answer) ? answer : {};
  } catch {
    throw new ApiError(0, connectionFailureText());
  }
  const id = numberOr(head.id, null);
  if (id === null) throw downloadFailure(numberOr(head.status, 0), textOr(head.body, ''));
  const size = numberOr(head.size, null);
  const filename = parseContentDisposition(textOr(head.contentDisposition, null));
  return {
    filename,
    size,
    save: (onProgress) => saveInShell(id, filename, size, onProgress),
    cancel: () => void invoke('download.cancel', { id }).catch(() => undefined),
  };
}

async function saveInShell(
  id: number,
  filename: string,
  size: number | null,
  onProgress?: ProgressListener,
): Promise<string | null> {
  // The shell makes the name safe for the dialog.
  const saving = invoke('download.save', { id, name: filename });
  const poll = onProgress
    ? setInterval(() => {
        invoke('download.progress', { id }).then((answer) => {
          if (isRecord(answer) && answer.saving === true) {
            onProgress({ done: numberOr(answer.written, 0), total: size });
          }
        }, ignore);
      }, PROGRESS_POLL_MS)
    : undefined;
  let answer: unknown;
  try {
    answer = await saving;
  } finally {
    clearInterval(poll);
  }
  if (!isRecord(answer)) return null;
  if ('interrupted' in answer) throw new ApiError(0, connectionFailureText());
  const saved = textOr(answer.saved, null);
  if (saved !== null) onProgress?.({ done: size ?? 0, total: size });
  return saved;
}

const ignore = () => undefined;

async function openInBrowser(path: string): Promise<OpenedDownload> {
  const fetched = await fetchDownload(path);
  const { headers } = fetched;
  const length = Number(headers.get('Content-Length') ?? NaN);
  const size = Number.isFinite(length) ? length : null;
  const filename = parseContentDisposition(headers.get('Content-Disposition'));
  let cancelled = false;
  return {
    filename,
    size,
    save: (onProgress) =>
      browserDownload(fetched, safeFileName(filename), size, () => cancelled, onProgress),
    cancel: () => {
      cancelled = true;
      fetched.stop();
    },
  };
}

/** Collects the body as it arrives, then hands it to the browser's own download. */
async function browserDownload(
  { chunks: body }: FetchedDownload,
  name: string,
  size: number | null,
  isCancelled: () => boolean,
  onProgress?: ProgressListener,
): Promise<null> {
  const chunks: Uint8Array<ArrayBuffer>[] = [];
  let done = 0;
  try {
    for await (const chunk of body) {
      chunks.push(chunk);
      done += chunk.length;
      onProgress?.({ done, total: size });
    }
  } catch (failure) {
    if (isCancelled()) return null;
    throw failure;
  }
  if (isCancelled()) return null;
  const url = URL.createObjectURL(new Blob(chunks));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  return null;
}
