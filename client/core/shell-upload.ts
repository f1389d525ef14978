// A form sent by the desktop shell instead of the web view: the shell streams the member's chosen
// files from disk, where the web view's own upload path costs several times the network's work.
// The page holds only handles, which the shell gives for files the member chose in its native
// file chooser; any other file (a dropped one, say) goes the web view's way.
//
// Progress is polled as for downloads: the bridge answers calls and cannot push events.

import type { ProgressListener } from './progress';
import { invoke, isDesktopShell, isRecord } from './shell-bridge';
import { NULL_BODY_STATUSES } from './upload-request';
import { answerLimits, timeLimits, type Watchdog } from './time-limits';

/** One part of the form as the shell sends it, in the form's order. */
export type ShellFormPart =
  | { name: string; value: string }
  | { name: string; handle: number; fileName: string; type: string };

const PROGRESS_POLL_MS = 200;

/**
 * The form's parts for the shell when it is a POST inside the shell whose every file (at least
 * one) has a handle; otherwise null, and the web view sends it. Null at once, without waiting, for
 * any request the shell never sends.
 */
export function shellFormParts(
  method: string,
  body: unknown,
): Promise<ShellFormPart[] | null> | null {
  if (!isDesktopShell() || method !== 'POST' || !(body instanceof FormData)) return null;
  const entries = [...body.entries()];
  const files = entries.flatMap(([, value]) => (typeof value === 'string' ? [] : [value]));
  if (files.length === 0) return null;
  return handlesOf(files).then((handles) => {
    if (!handles) return null;
    let next = 0;
    return entries.map(([name, value]) =>
      typeof value === 'string'
        ? { name, value }
        : { name, handle: handles[next++], fileName: value.name, type: value.type },
    );
  });
}

/** A handle for each file, or null unless the shell gives one for every file. */
async function handlesOf(files: File[]): Promise<number[] | null> {
  let handles: unknown;
  try {
    handles = await invoke('upload.handles', {
      files: files.map(({ name, size, lastModified }) => ({ name, size, lastModified })),
    });
  } catch {
    return null;
  }
  const complete =
    Array.isArray(handles) &&
    handles.length === files.length &&
    handles.every((handle) => typeof handle === 'number');
  return complete ? (handles as number[]) : null;
}

let lastUploadId = 0;

/**
 * Has the shell send the form and hands back its answer as fetch would, or rejects with a
 * TypeError as fetch does. With a listener, the polled progress reaches it and feeds the watchdog
 * as the web view's upload events would: the idle limit while the body goes out, the answer limit
 * once it is all out. The watchdog running out cancels the upload.
 */
export function sendThroughShell(
  url: string,
  parts: ShellFormPart[],
  watchdog: Watchdog,
  onProgress?: ProgressListener,
): Promise<Response> {
  const id = ++lastUploadId;
  const { answerMs, idleMs } = timeLimits;
  const { signal } = watchdog.controller;
  let sentSoFar = 0;
  const poll = onProgress
    ? setInterval(() => {
        invoke('upload.progress', { id }).then((answer) => {
          if (!isRecord(answer) || typeof answer.sent !== 'number') return;
          const { sent, total } = answer;
          if (sent <= sentSoFar) return;
          sentSoFar = sent;
          watchdog.restart(sent === total ? answerMs : idleMs);
          onProgress({ done: sent, total: typeof total === 'number' ? total : null });
        }, ignore);
      }, PROGRESS_POLL_MS)
    : undefined;
  return new Promise<Response>((resolve, reject) => {
    const stopWatching = () => {
      clearInterval(poll);
      signal.removeEventListener('abort', cancel);
    };
    const fail = () => reject(new TypeError('Failed to fetch'));
    function cancel() {
      stopWatching();
      invoke('upload.cancel', { id }).catch(ignore);
      fail();
    }
    signal.addEventListener('abort', cancel);
    invoke('upload.send', {
      id,
      url,
      // The shell sends the member's token itself; the page's Authorization is not passed on.
      parts,
      answerMs,
      idleMs,
      // One byte more than the page reads, so that an answer too large still shows as one.
      maxBytes: answerLimits.maxBytes + 1,
    })
      .then((answer) => resolve(responseOf(answer)))
      .catch(fail)
      .finally(stopWatching);
  });
}

function responseOf(answer: unknown): Response {
  if (!isRecord(answer) || typeof answer.status !== 'number') {
    throw new TypeError('Failed to fetch');
  }
  const { status } = answer;
  if (status < 200 || status > 599) throw new TypeError('Failed to fetch');
  const body = typeof answer.body === 'string' ? answer.body : '';
  const type = typeof answer.contentType === 'string' ? answer.contentType : '';
  return new Response(NULL_BODY_STATUSES.has(status) ? null : body, {
    status,
    headers: type ? { 'Content-Type': type } : {},
  });
}

const ignore = () => undefined;
