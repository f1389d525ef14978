import { ApiError, apiRequest, connectionFailureText } from './api-client';
import type { TransferProgress } from './progress';
import { timeLimits } from './time-limits';

/** Stands in for XMLHttpRequest: the test plays the upload's events and the answer. */
class FakeXhr {
  static sent: FakeXhr[] = [];
  status = 0;
  statusText = '';
  response: ArrayBuffer | null = null;
  responseType = '';
  aborted = false;
  upload: { onprogress: ((event: ProgressEvent) => void) | null; onload: (() => void) | null } = {
    onprogress: null,
    onload: null,
  };
  onprogress: (() => void) | null = null;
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
    this.response = new TextEncoder().encode(JSON.stringify(body)).buffer as ArrayBuffer;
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
