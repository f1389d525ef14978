// A request sent with XMLHttpRequest, whose upload events tell how much of the body has gone out;
// fetch has no such events. The answer is handed back as the Response fetch would give.

import type { ProgressListener, TransferProgress } from './progress';
import { answerLimits, timeLimits, type Watchdog } from './time-limits';

export interface UploadRequest {
  method: string;
  headers: Record<string, string>;
  body: XMLHttpRequestBodyInit | undefined;
}

/** Statuses whose answers carry no body, which `Response` refuses to be given one. */
export const NULL_BODY_STATUSES = new Set([101, 204, 205, 304]);

// The engine reports every few kilobytes sent; the member sees no more than a few steps a second,
// and handling each report would slow the sending itself.
const PROGRESS_REPORT_MS = 100;

function headersOf(raw: string): Headers {
  const headers = new Headers();
  for (const line of raw.trim().split(/[\r\n]+/)) {
    const colon = line.indexOf(':');
    if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
  }
  return headers;
}

// How much of the answer has arrived, decoded: the text read so far, or more when the transport
// says so.
function answerSize(request: XMLHttpRequest, event: ProgressEvent): number {
  return Math.max(event.loaded, request.responseText.length);
}

/**
 * Rejects with a TypeError, as fetch does, when no answer arrives, when the answer grows beyond
 * the answer limit, or when the watchdog runs out: every
 * piece of the body that goes out, and of the answer that comes in, restarts it with the idle
 * limit; once the body is out, the server gets the answer limit to begin its answer.
 */
export function sendReportingUpload(
  url: string,
  { method, headers, body }: UploadRequest,
  onProgress: ProgressListener,
  watchdog: Watchdog,
): Promise<Response> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open(method, url);
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    // Text, so that the answer's decoded size can be watched while it arrives.
    request.responseType = 'text';
    watchdog.controller.signal.addEventListener('abort', () => request.abort());
    let latest: TransferProgress | null = null;
    let reportTimer: ReturnType<typeof setTimeout> | undefined;
    const report = () => {
      clearTimeout(reportTimer);
      reportTimer = undefined;
      if (latest) onProgress(latest);
      latest = null;
    };
    request.upload.onprogress = (event) => {
      watchdog.restart(timeLimits.idleMs);
      latest = { done: event.loaded, total: event.lengthComputable ? event.total : null };
      reportTimer ??= setTimeout(report, PROGRESS_REPORT_MS);
    };
    request.upload.onload = () => {
      report();
      watchdog.restart(timeLimits.answerMs);
    };
    request.onprogress = (event) => {
      if (answerSize(request, event) > answerLimits.maxBytes) request.abort();
      else watchdog.restart(timeLimits.idleMs);
    };
    request.onload = () =>
      resolve(
        new Response(NULL_BODY_STATUSES.has(request.status) ? null : request.responseText, {
          status: request.status,
          statusText: request.statusText,
          headers: headersOf(request.getAllResponseHeaders()),
        }),
      );
    request.onerror =
      request.ontimeout =
      request.onabort =
        () => {
          clearTimeout(reportTimer);
          reject(new TypeError('Failed to fetch'));
        };
    request.send(body ?? null);
  });
}
