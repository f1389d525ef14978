// The one road to the club server: URL from the stored address, the bearer token, one error type,
// sign-out on 401, and the Chinese texts the views show for failures.

import { joinChunks } from './bytes';
import { trimText } from './format';
import type { ProgressListener } from './progress';
import { clearSession, getServerBase, loadToken } from './session';
import { sendThroughShell, shellFormParts } from './shell-upload';
import { answerLimits, keepsPace, timeLimits, Watchdog } from './time-limits';
import { sendReportingUpload, type UploadRequest } from './upload-request';

export class ApiError extends Error {
  override readonly name = 'ApiError';
  /** HTTP status of the answer; 0 when no answer arrived. */
  readonly status: number;

  constructor(status: number, message: string) {
    super(message);
    this.status = status;
  }
}

type HttpMethod = 'GET' | 'POST' | 'PUT' | 'DELETE';

export interface ApiRequestOptions {
  method?: HttpMethod;
  /** None, a JSON value, or a multipart form. */
  body?: unknown;
  /** Attach the token and sign out on 401; default true. */
  auth?: boolean;
  /** Told how much of the body has gone out; the request then goes through XMLHttpRequest. */
  onUploadProgress?: ProgressListener;
}

export interface DownloadedFile {
  bytes: Uint8Array<ArrayBuffer>;
  filename: string;
}

/** A download's 2xx answer fetched by the page itself: its head, and its body still to read. */
export interface FetchedDownload {
  headers: Headers;
  /** The body a piece at a time, under the idle limit. */
  chunks: AsyncIterable<Uint8Array<ArrayBuffer>>;
  /** Ends the exchange; reading the body then fails. */
  stop(): void;
}

let unauthorizedHandler: (() => void) | null = null;

/** The callback run after a 401 has cleared the session; replaces any earlier one. */
export function setUnauthorizedHandler(handler: () => void): void {
  unauthorizedHandler = handler;
}

function signOut(): void {
  clearSession();
  unauthorizedHandler?.();
}

/** True only when the platform positively reports no network. */
export function isOffline(): boolean {
  return typeof navigator !== 'undefined' && navigator.onLine === false;
}

export function connectionFailureText(): string {
  return isOffline()
    ? '网络已断开：请先连上 Wi-Fi 或网线，再点「重试」'
    : '连不上服务器：请确认后端已启动，且在「服务器设置」里填写了正确的地址';
}

function formSize(form: FormData): number {
  let size = 0;
  for (const [, value] of form.entries())
    size += typeof value === 'string' ? value.length * 3 : value.size;
  return size;
}

// The time a form takes to go out at a slow line's pace.
function sendingMs(body: BodyInit | null | undefined): number {
  if (!(body instanceof FormData)) return 0;
  return (formSize(body) / timeLimits.uploadBytesPerSecond) * 1000;
}

/** A server call under way: its answer's head, and its body still to read under the idle limit. */
interface Answer {
  response: Response;
  watchdog: Watchdog;
}

async function send(
  path: string,
  init: UploadRequest,
  onUploadProgress?: ProgressListener,
): Promise<Answer> {
  const url = getServerBase() + path;
  // An upload that reports its progress is watched piece by piece instead of given a total.
  const watchdog = new Watchdog(
    timeLimits.answerMs + (onUploadProgress ? 0 : sendingMs(init.body)),
  );
  if (!onUploadProgress) watchdog.endAfter(timeLimits.requestMs + sendingMs(init.body));
  try {
    // Outside the shell this is null at once: the request goes out in this same turn.
    const choosing = shellFormParts(init.method, init.body);
    const shellParts = choosing && (await choosing);
    const response = shellParts
      ? await sendThroughShell(url, shellParts, watchdog, onUploadProgress)
      : onUploadProgress
        ? await sendReportingUpload(url, init, onUploadProgress, watchdog)
        : await fetch(url, { ...init, credentials: 'omit', signal: watchdog.controller.signal });
    watchdog.restart(timeLimits.idleMs);
    return { response, watchdog };
  } catch {
    watchdog.stop();
    throw new ApiError(0, connectionFailureText());
  }
}

/**
 * The body a piece at a time; a pause longer than the idle limit, or a broken connection, ends it
 * with the connection text.
 */
async function* bodyChunks({
  response,
  watchdog,
}: Answer): AsyncGenerator<Uint8Array<ArrayBuffer>> {
  const reader = response.body?.getReader();
  try {
    for (;;) {
      if (!reader) return;
      let next: ReadableStreamReadResult<Uint8Array<ArrayBuffer>>;
      try {
        next = await reader.read();
      } catch {
        throw new ApiError(0, connectionFailureText());
      }
      if (next.done) return;
      watchdog.restart(timeLimits.idleMs);
      yield next.value;
    }
  } finally {
    watchdog.stop();
  }
}

async function bodyBytes(answer: Answer): Promise<Uint8Array<ArrayBuffer>> {
  const chunks: Uint8Array[] = [];
  for await (const chunk of bodyChunks(answer)) chunks.push(chunk);
  return joinChunks(chunks);
}

/**
 * The body of a JSON or error answer, whole, or null when it is larger than the answer limit (its
 * decoded size counts; the rest is not read). Once its first bytes are in it must keep its pace,
 * else it ends with the connection text.
 */
async function cappedBody(answer: Answer): Promise<Uint8Array<ArrayBuffer> | null> {
  const { maxBytes } = answerLimits;
  const declared = Number(answer.response.headers.get('Content-Length') ?? NaN);
  const chunks: Uint8Array[] = [];
  let size = 0;
  let firstAt: number | null = null;
  if (!(declared > maxBytes)) {
    for await (const chunk of bodyChunks(answer)) {
      size += chunk.length;
      if (size > maxBytes) break;
      chunks.push(chunk);
      const now = Date.now();
      firstAt ??= now;
      if (!keepsPace(size, now - firstAt)) {
        answer.watchdog.controller.abort();
        throw new ApiError(0, connectionFailureText());
      }
    }
    if (size <= maxBytes) return joinChunks(chunks);
  }
  answer.watchdog.stop();
  answer.watchdog.controller.abort();
  return null;
}

const bodyText = async (answer: Answer) => {
  const bytes = await cappedBody(answer);
  return bytes === null ? null : new TextDecoder().decode(bytes);
};

// The server's `detail` text when the error body carries one, else the default.
function errorMessage(bodyText: string | null, fallback: string): string {
  if (bodyText === null) return fallback;
  try {
    const body: unknown = JSON.parse(bodyText);
    const detail =
      typeof body === 'object' && body !== null && 'detail' in body ? body.detail : null;
    if (typeof detail === 'string') return detail;
  } catch {
    // Not JSON: the default text stands.
  }
  return fallback;
}

/** What differs between a JSON request and a file download on their shared road. */
interface Exchange {
  /** JSON-typed unless the body is a form; a download sends no Content-Type. */
  jsonTyped: boolean;
  /** The start of the message of a failed status, before the server's `detail` replaces it. */
  failureWord: string;
}

const JSON_EXCHANGE: Exchange = { jsonTyped: true, failureWord: '请求失败' };
const DOWNLOAD_EXCHANGE: Exchange = { jsonTyped: false, failureWord: '下载失败' };

/** Sends one request and gives back its 2xx answer; anything else becomes `ApiError`. */
async function exchange(
  path: string,
  { method = 'GET', body, auth = true, onUploadProgress }: ApiRequestOptions,
  { jsonTyped, failureWord }: Exchange,
): Promise<Answer> {
  const isForm = body instanceof FormData;
  const headers: Record<string, string> = {};
  if (jsonTyped && !isForm) headers['Content-Type'] = 'application/json';
  const token = auth ? loadToken() : null;
  if (token) headers.Authorization = `Bearer ${token}`;
  const wireBody = body === undefined ? undefined : isForm ? body : JSON.stringify(body);

  let answer: Answer;
  try {
    answer = await send(path, { method, headers, body: wireBody }, onUploadProgress);
  } catch (failure) {
    throw (isForm && token && (await lapsedSignIn())) || failure;
  }
  const { status, ok } = answer.response;
  if (!ok) throw failureOf(status, await bodyText(answer), failureWord, auth);
  return answer;
}

/**
 * A server may refuse an upload with 401 before it has read the body and close the connection
 * under the rest, which the browser reports as a lost connection. Asking for the member's own
 * record then tells whether the sign-in has lapsed: its 401 signs out as any other does, and is
 * the failure the upload reports.
 */
async function lapsedSignIn(): Promise<ApiError | null> {
  try {
    await apiRequest('/api/me');
    return null;
  } catch (failure) {
    return failure instanceof ApiError && failure.status === 401 ? failure : null;
  }
}

// The error of an answer outside 2xx; a 401 first signs out when the request was authorised.
function failureOf(status: number, bodyText: string | null, failureWord: string, auth: boolean) {
  const message = errorMessage(bodyText, `${failureWord}（HTTP ${status}）`);
  if (status === 401 && auth) signOut();
  return new ApiError(status, message);
}

/**
 * Sends one request; resolves to the decoded JSON answer, undefined for a 204, or throws
 * `ApiError`. A 2xx that is not JSON fails with an error that is not an `ApiError`.
 */
export async function apiRequest<T = unknown>(
  path: string,
  options: ApiRequestOptions = {},
): Promise<T | undefined> {
  const answer = await exchange(path, options, JSON_EXCHANGE);
  if (answer.response.status === 204) {
    answer.watchdog.stop();
    return undefined;
  }
  const text = await bodyText(answer);
  // An answer larger than any record ends as a lost connection would.
  if (text === null) throw new ApiError(0, connectionFailureText());
  return JSON.parse(text) as T;
}

export const apiGet = <T = unknown>(path: string) => apiRequest<T>(path);

export const apiPost = <T = unknown>(path: string, body?: unknown, auth = true) =>
  apiRequest<T>(path, { method: 'POST', body, auth });

export const apiPut = <T = unknown>(path: string, body: unknown) =>
  apiRequest<T>(path, { method: 'PUT', body });

export const apiDelete = <T = unknown>(path: string) => apiRequest<T>(path, { method: 'DELETE' });

/** Fetches file bytes with the token; any 401 signs out. */
export async function authorisedDownload(path: string): Promise<DownloadedFile> {
  const answer = await exchange(path, {}, DOWNLOAD_EXCHANGE);
  const bytes = await bodyBytes(answer);
  const header = answer.response.headers.get('Content-Disposition');
  return { bytes, filename: parseContentDisposition(header) };
}

/** Sends a download's GET from the page with the token; any answer outside 2xx is an `ApiError`. */
export async function fetchDownload(path: string): Promise<FetchedDownload> {
  const answer = await exchange(path, {}, DOWNLOAD_EXCHANGE);
  return {
    headers: answer.response.headers,
    chunks: bodyChunks(answer),
    stop: () => answer.watchdog.controller.abort(),
  };
}

/** The error of a download's answer outside 2xx read by another road; a 401 signs out. */
export function downloadFailure(status: number, bodyText: string): ApiError {
  return failureOf(status, bodyText, DOWNLOAD_EXCHANGE.failureWord, true);
}

const EXTENDED_NAME = /filename\*=UTF-8''([^;]+)/i;
// A quoted name may hold ";" ("report; final.pdf"); only an unquoted one ends there.
const PLAIN_NAME = /filename=(?:"([^"]+)"|"?([^";]+))/i;

/** The file name a `Content-Disposition` header gives; "download" when it gives none. */
export function parseContentDisposition(header: string | null | undefined): string {
  if (!header) return 'download';
  const extended = EXTENDED_NAME.exec(header);
  if (extended) {
    try {
      return decodeURIComponent(trimText(extended[1]));
    } catch {
      // A broken percent sequence or bytes that are not UTF-8: fall back to the plain form.
    }
  }
  const plain = PLAIN_NAME.exec(header);
  return plain ? trimText(plain[1] ?? plain[2]) : 'download';
}

const CONTROL_CHARACTERS = /[\p{Cc}\p{Bidi_Control}]/gu;
const LEADING_DOTS_AND_SPACES = /^[.\p{White_Space}]+/u;

/**
 * Reduces a name the server suggested to a bare file name, so that it can neither choose the
 * folder the save dialog opens in nor disguise itself: no folder part, no control characters, no
 * bidirectional controls (which can show "invoice\u202Etxt.exe" as "invoiceexe.txt"), and no
 * leading dot (which would make it a hidden file such as ".profile").
 */
export function safeFileName(suggested: string): string {
  const lastPart = suggested.split(/[\\/]/).pop() ?? '';
  const visible = trimText(lastPart.replace(CONTROL_CHARACTERS, ''));
  const name = visible.replace(LEADING_DOTS_AND_SPACES, '');
  return name === '' ? 'download' : name;
}

/** The text a view shows for a failure; `fallback` for anything without a usable message. */
export function describeError(error: unknown, fallback = '操作失败，请稍后重试'): string {
  if (!(error instanceof ApiError)) return fallback;
  if (error.status === 0) return connectionFailureText();
  if (error.status >= 500) return '服务器开小差了，请稍后重试';
  return error.message || fallback;
}
