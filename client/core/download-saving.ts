// Where a download's body goes once its head has arrived: in the shell, from the shell's own
// request straight into the file the member chooses; in a browser, into the browser's download.
// Neither path holds the body whole in the page inside the shell.

import {
  discardShellDownload,
  saveFileDialog,
  saveShellDownload,
  shellDownloadProgress,
} from './shell-bridge';

/** Bytes moved so far, and the whole when known. */
export interface TransferProgress {
  done: number;
  total: number | null;
}

export type ProgressListener = (progress: TransferProgress) => void;

const PROGRESS_POLL_MS = 200;
const DOWNLOAD_URL_LIFETIME_MS = 5000;

/**
 * Asks the save dialog for a place and streams the body the shell holds under `id` into it; the
 * chosen path, or null when the member cancels. Without a place the held body is dropped, which
 * also ends its connection to the server.
 */
export async function saveHeldDownload(
  id: number,
  name: string,
  size: number | null,
  onProgress?: ProgressListener,
): Promise<string | null> {
  const discard = () => discardShellDownload(id).catch(() => undefined);
  const path = await saveFileDialog(name).catch(async (failure: unknown) => {
    await discard();
    throw failure;
  });
  if (path === null) {
    await discard();
    return null;
  }
  onProgress?.({ done: 0, total: size });
  const poll = onProgress
    ? setInterval(() => {
        shellDownloadProgress(id).then(
          ({ written, total }) => onProgress({ done: written, total }),
          () => undefined,
        );
      }, PROGRESS_POLL_MS)
    : undefined;
  try {
    await saveShellDownload(id, path);
  } finally {
    clearInterval(poll);
  }
  onProgress?.({ done: size ?? 0, total: size });
  return path;
}

/** Collects the body as it arrives, then hands it to the browser's own download. */
export async function browserDownload(
  body: AsyncIterable<Uint8Array<ArrayBuffer>>,
  name: string,
  size: number | null,
  onProgress?: ProgressListener,
): Promise<null> {
  const chunks: Uint8Array<ArrayBuffer>[] = [];
  let done = 0;
  for await (const chunk of body) {
    chunks.push(chunk);
    done += chunk.length;
    onProgress?.({ done, total: size });
  }
  const url = URL.createObjectURL(new Blob(chunks));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  return null;
}
