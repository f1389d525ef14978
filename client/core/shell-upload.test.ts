import { useFakeShellBridge } from '../test-support/shellBridge';
import { useEmptyStorage } from '../test-support/storage';
import { aUser } from '../test-support/records';
import { ApiError, apiRequest, connectionFailureText, setUnauthorizedHandler } from './api-client';
import type { TransferProgress } from './progress';
import { loadToken, saveSession, setServerBase } from './session';
import { answerLimits, timeLimits } from './time-limits';

useEmptyStorage();
const bridge = useFakeShellBridge();

const usual = { ...timeLimits };
let xhrOpened: number;
beforeEach(() => {
  setServerBase('http://club.example:8000');
  saveSession('t1', aUser(), false);
  Object.assign(timeLimits, { answerMs: 1000, idleMs: 500 });
  xhrOpened = 0;
  vi.spyOn(XMLHttpRequest.prototype, 'open').mockImplementation(() => {
    xhrOpened += 1;
    throw new TypeError('the web view was asked to send');
  });
});
afterEach(() => {
  Object.assign(timeLimits, usual);
  setUnauthorizedHandler(() => {});
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const model = new File(['0123456789'], 'model.bin', {
  type: 'application/x-model',
  lastModified: 1_700_000_000_000,
});
const proof = new File(['png'], 'proof.png', {
  type: 'image/png',
  lastModified: 1_700_000_001_000,
});

function projectForm(): FormData {
  const form = new FormData();
  form.append('title', '底盘');
  form.append('file_structure', model, model.name);
  form.append('intro', '装配体');
  form.append('file_algorithm', proof, proof.name);
  return form;
}

/** Answers the shell's commands from a table; a function answers with the call's arguments. */
function answer(table: Record<string, unknown>) {
  bridge.invoke.mockImplementation(async (command, args) => {
    const reply = table[command];
    if (reply instanceof Error) throw reply;
    return typeof reply === 'function' ? reply(args) : (reply ?? null);
  });
}
const callsOf = (command: string) =>
  bridge.invoke.mock.calls.filter(([name]) => name === command).map(([, args]) => args);

describe('a form whose files the member chose in the shell', () => {
  it("goes through the shell with its parts in order and gives back the server's answer", async () => {
    answer({
      'upload.handles': [4, 5],
      'upload.send': { status: 201, contentType: 'application/json', body: '{"id":9}' },
    });
    await expect(
      apiRequest('/api/projects', { method: 'POST', body: projectForm() }),
    ).resolves.toEqual({ id: 9 });
    expect(callsOf('upload.handles')).toEqual([
      {
        files: [
          { name: 'model.bin', size: 10, lastModified: 1_700_000_000_000 },
          { name: 'proof.png', size: 3, lastModified: 1_700_000_001_000 },
        ],
      },
    ]);
    // The shell sends the member's token itself; the page hands over no token.
    expect(callsOf('upload.send')).toEqual([
      {
        id: expect.any(Number),
        url: 'http://club.example:8000/api/projects',
        parts: [
          { name: 'title', value: '底盘' },
          { name: 'file_structure', handle: 4, fileName: 'model.bin', type: 'application/x-model' },
          { name: 'intro', value: '装配体' },
          { name: 'file_algorithm', handle: 5, fileName: 'proof.png', type: 'image/png' },
        ],
        answerMs: 1000,
        idleMs: 500,
        maxBytes: answerLimits.maxBytes + 1,
      },
    ]);
    expect(xhrOpened).toBe(0);
  });

  it('reports the polled progress and, once the answer stalls past its limit, cancels', async () => {
    vi.useFakeTimers();
    let sent = 0;
    const total = 1000;
    answer({
      'upload.handles': [4, 5],
      'upload.progress': () => ({ sent, total }),
      'upload.send': () => new Promise(() => {}),
    });
    const seen: TransferProgress[] = [];
    const outcome = apiRequest('/api/projects', {
      method: 'POST',
      body: projectForm(),
      onUploadProgress: (progress) => seen.push(progress),
    }).catch((error: unknown) => error);
    // Pieces keep going out well past the idle limit in all: the upload goes on.
    for (sent = 100; sent < total; sent += 100) await vi.advanceTimersByTimeAsync(200);
    expect(callsOf('upload.cancel')).toEqual([]);
    expect(seen.at(-1)).toEqual({ done: 900, total });
    // All is out: the server gets the answer limit, not the idle limit, to begin its answer.
    sent = total;
    await vi.advanceTimersByTimeAsync(200);
    expect(seen.at(-1)).toEqual({ done: total, total });
    await vi.advanceTimersByTimeAsync(800);
    expect(callsOf('upload.cancel')).toEqual([]);
    await vi.advanceTimersByTimeAsync(400);
    const [send] = callsOf('upload.send');
    expect(callsOf('upload.cancel')).toEqual([{ id: send?.id }]);
    const failure = await outcome;
    expect(failure).toBeInstanceOf(ApiError);
    expect((failure as ApiError).message).toBe(connectionFailureText());
  });

  it("signs out on a 401 with the server's text", async () => {
    const signedOut = vi.fn();
    setUnauthorizedHandler(signedOut);
    answer({
      'upload.handles': [4, 5],
      'upload.send': {
        status: 401,
        contentType: 'application/json',
        body: JSON.stringify({ detail: '登录已过期' }),
      },
    });
    await expect(
      apiRequest('/api/projects', { method: 'POST', body: projectForm() }),
    ).rejects.toMatchObject({ status: 401, message: '登录已过期' });
    expect(loadToken()).toBeNull();
    expect(signedOut).toHaveBeenCalledOnce();
  });

  it('ends in the connection text when the answer is larger than the page reads', async () => {
    answer({
      'upload.handles': [4, 5],
      'upload.send': {
        status: 201,
        contentType: 'application/json',
        body: `"${'x'.repeat(answerLimits.maxBytes)}"`,
      },
    });
    await expect(
      apiRequest('/api/projects', { method: 'POST', body: projectForm() }),
    ).rejects.toMatchObject({ status: 0, message: connectionFailureText() });
  });
});

describe('a form the shell cannot send', () => {
  it.each([
    ['a file without a handle', [4, null]],
    ['a shell that gives no handles', new Error('unknown command')],
  ])("goes the web view's way: %s", async (_, handles) => {
    answer({ 'upload.handles': handles });
    const fetched = vi
      .spyOn(globalThis, 'fetch')
      .mockResolvedValue(new Response('{"id":9}', { status: 201 }));
    const form = projectForm();
    await expect(apiRequest('/api/projects', { method: 'POST', body: form })).resolves.toEqual({
      id: 9,
    });
    expect(fetched).toHaveBeenCalledOnce();
    expect(fetched.mock.calls[0]?.[0]).toBe('http://club.example:8000/api/projects');
    expect(fetched.mock.calls[0]?.[1]?.body).toBe(form);
    expect(callsOf('upload.send')).toEqual([]);
  });
});
