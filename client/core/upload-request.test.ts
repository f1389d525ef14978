import { FakeServer } from '../test-support/fakeServer';
import { ApiError, apiRequest, connectionFailureText, setUnauthorizedHandler } from './api-client';
import type { TransferProgress } from './progress';
import { initSessionStore, loadToken, saveSession } from './session';
import { MemoryStorage } from './testing/memory-storage';
import { answerLimits, timeLimits } from './time-limits';

/** Stands in for XMLHttpRequest: the test plays the upload's events and the answer. */
class FakeXhr {
  static sent: FakeXhr[] = [];
  status = 0;
  statusText = '';
  responseText = '';
  responseType = '';
  aborted = false;
  upload: { onprogress: ((event: ProgressEvent) => void) | null; onload: (() => void) | null } = {
    onprogress: null,
    onload: null,
  };
  onprogress: ((event: ProgressEvent) => void) | null = null;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  ontimeout: (() => void) | null = null;
  onabort: (() => void) | null = null;
  open() {}
  setRequestHeader() {}
  send() {
    FakeXhr.sent.push(this);
  }
  abort() {
    this.aborted = true;
    this.onabort?.();
  }
  getAllResponseHeaders() {
    return 'content-type: application/json\r\n';
  }
  sendsUpTo(loaded: number) {
    this.upload.onprogress?.({ loaded, total: 100, lengthComputable: true } as ProgressEvent);
  }
  answer(body: unknown) {
    this.status = 201;
    this.responseText = JSON.stringify(body);
    this.onload?.();
  }
}

const usual = { ...timeLimits };
beforeEach(() => {
  vi.useFakeTimers();
  FakeXhr.sent = [];
  vi.stubGlobal('XMLHttpRequest', FakeXhr);
  Object.assign(timeLimits, { answerMs: 1000, idleMs: 500 });
});
afterEach(() => {
  Object.assign(timeLimits, usual);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function upload() {
  const seen: TransferProgress[] = [];
  const form = new FormData();
  form.append('title', 'x');
  const answer = apiRequest('/api/projects', {
    method: 'POST',
    body: form,
    auth: false,
    onUploadProgress: (progress) => seen.push(progress),
  });
  const outcome = answer.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  return { request: FakeXhr.sent[0], seen, outcome };
}

describe('an upload that reports its progress', () => {
  it('keeps going while pieces go out, however long the whole takes', async () => {
    const { request, seen, outcome } = upload();
    for (let loaded = 10; loaded <= 100; loaded += 10) {
      await vi.advanceTimersByTimeAsync(400);
      request.sendsUpTo(loaded);
    }
    request.upload.onload?.();
    await vi.advanceTimersByTimeAsync(900);
    request.answer({ id: 7 });
    await expect(outcome).resolves.toEqual({ value: { id: 7 } });
    expect(request.aborted).toBe(false);
    expect(seen.at(-1)).toEqual({ done: 100, total: 100 });
  });

  it('tells the newest progress a few times a second, not once per piece, and the end at once', async () => {
    const { request, seen } = upload();
    for (let loaded = 1; loaded <= 50; loaded++) {
      request.sendsUpTo(loaded);
      await vi.advanceTimersByTimeAsync(4);
    }
    expect(seen).toEqual([
      { done: 25, total: 100 },
      { done: 50, total: 100 },
    ]);
    request.sendsUpTo(100);
    request.upload.onload?.();
    expect(seen.at(-1)).toEqual({ done: 100, total: 100 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(seen).toHaveLength(3);
  });

  it.each([
    ['no piece goes out within the idle limit', 500, false],
    ['the server does not begin its answer within the answer limit', 1000, true],
  ])('ends in the connection text when %s', async (_, silentMs, bodySent) => {
    const { request, outcome } = upload();
    request.sendsUpTo(40);
    if (bodySent) request.upload.onload?.();
    await vi.advanceTimersByTimeAsync(silentMs - 1);
    expect(request.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(request.aborted).toBe(true);
    await expect(outcome).resolves.toEqual({ error: new ApiError(0, connectionFailureText()) });
  });
});

describe('the answer to an upload', () => {
  const usualSize = { ...answerLimits };
  afterEach(() => Object.assign(answerLimits, usualSize));

  it('ends in the connection text once it grows beyond the answer limit, counted decoded', async () => {
    Object.assign(answerLimits, { maxBytes: 1000 });
    const { request, outcome } = upload();
    request.upload.onload?.();
    request.responseText = 'x'.repeat(1001);
    request.onprogress?.({ loaded: 10, total: 0, lengthComputable: false } as ProgressEvent);
    expect(request.aborted).toBe(true);
    await expect(outcome).resolves.toEqual({ error: new ApiError(0, connectionFailureText()) });
  });
});

describe('an upload whose connection breaks', () => {
  const member = { id: 3, username: 'chenhao', is_admin: false, is_counselor: false };
  beforeEach(async () => {
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: null,
    });
    saveSession('tok', member, true);
  });
  afterEach(() => setUnauthorizedHandler(() => undefined));

  function signedInUpload() {
    const form = new FormData();
    form.append('title', 'x');
    const outcome = apiRequest('/api/projects', {
      method: 'POST',
      body: form,
      onUploadProgress: () => {},
    }).then(
      (value) => ({ value }),
      (error: unknown) => ({ error }),
    );
    return { request: FakeXhr.sent[0], outcome };
  }

  it.each([
    [401, { detail: '登录已过期' }, new ApiError(401, '登录已过期'), null],
    [200, member, new ApiError(0, connectionFailureText()), 'tok'],
  ])(
    'asks for the member: answered %i, the upload fails with %o and the token is %j',
    async (status, body, failure, tokenAfter) => {
      const signedOut = vi.fn();
      setUnauthorizedHandler(signedOut);
      const server = new FakeServer().on('GET /api/me', { status, body });
      vi.stubGlobal('fetch', server.fetch);
      const { request, outcome } = signedInUpload();
      request.sendsUpTo(40);
      request.onerror?.();
      await expect(outcome).resolves.toEqual({ error: failure });
      expect(server.requestsTo('GET /api/me')[0].headers.get('Authorization')).toBe('Bearer tok');
      expect(loadToken()).toBe(tokenAfter);
      expect(signedOut).toHaveBeenCalledTimes(status === 401 ? 1 : 0);
    },
  );
});
