import { ApiError, connectionFailureText, setUnauthorizedHandler } from './api-client';
import { openDownload } from './downloads';
import type { TransferProgress } from './progress';
import { clearSession, loadToken, saveSession, setServerBase } from './session';
import { timeLimits } from './time-limits';
import { useFakeShellBridge } from '../test-support/shellBridge';
import { useFakeServer } from '../test-support/fakeServer';
import { useEmptyStorage } from '../test-support/storage';
import { aUser } from '../test-support/records';

useEmptyStorage();
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  setUnauthorizedHandler(() => {});
});

const MIB = 1024 * 1024;

const textOf = (blob: Blob) =>
  new Promise<unknown>((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.readAsText(blob);
  });

describe('openDownload inside the shell', () => {
  const bridge = useFakeShellBridge();

  /** Answers the shell's commands from a table; a function answers with the call's arguments. */
  function answer(table: Record<string, unknown>) {
    bridge.invoke.mockImplementation(async (command, args) => {
      const reply = table[command];
      if (reply instanceof Error) throw reply;
      return typeof reply === 'function' ? reply(args) : (reply ?? null);
    });
  }
  const commands = () => bridge.invoke.mock.calls.map(([command]) => command);

  beforeEach(() => {
    setServerBase('http://club.example:8000');
    saveSession('t1', aUser(), false);
    bridge.invoke.mockClear();
  });

  it('the shell learns the server address and the token from the session, and forgets the token', () => {
    setServerBase(' http://club.example:9000/ ');
    saveSession('t2', aUser(), true);
    clearSession();
    expect(bridge.invoke.mock.calls).toEqual([
      ['club.server', { address: 'http://club.example:9000' }],
      ['club.token', { token: 't2' }],
      ['club.token', { token: null }],
    ]);
  });

  it('lets the shell fetch, ask for a place and stream the body there, answering the path', async () => {
    answer({
      'download.start': {
        status: 200,
        contentDisposition:
          "attachment; filename*=UTF-8''..%2F..%2F.config%2F%E6%8A%A5%E5%91%8A.pdf",
        id: 7,
        size: 3,
      },
      'download.save': { saved: '/home/林/下载/报告.pdf' },
    });
    const file = await openDownload('/api/granules/3/file', 3);
    expect(file).toMatchObject({ filename: '../../.config/报告.pdf', size: 3 });
    // The page passes no token: the shell holds the member's own.
    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('download.start', {
      url: 'http://club.example:8000/api/granules/3/file',
      answerMs: 20_000,
      idleMs: 20_000,
      size: 3,
    });

    await expect(file.save()).resolves.toBe('/home/林/下载/报告.pdf');
    // The shell makes the name safe for its dialog; the page never hands a path back.
    expect(bridge.invoke.mock.calls.slice(1)).toEqual([
      ['download.save', { id: 7, name: '../../.config/报告.pdf' }],
    ]);
    expect(window.__GEARLOOM__!.invokeBytes).not.toHaveBeenCalled();
  });

  it.each([
    ['the dialog was cancelled', null],
    ['the download was cancelled', { cancelled: true }],
  ])('answers null when %s', async (_, saved) => {
    answer({
      'download.start': { status: 200, contentDisposition: null, id: 4, size: null },
      'download.save': saved,
    });
    const file = await openDownload('/api/granules/3/file');
    expect(file.filename).toBe('download');
    await expect(file.save()).resolves.toBeNull();
    expect(commands()).toEqual(['download.start', 'download.save']);
  });

  it('passes on a dialog that cannot be shown', async () => {
    const broken = new Error('a save dialog is already open');
    answer({
      'download.start': { status: 200, contentDisposition: null, id: 6, size: null },
      'download.save': broken,
    });
    const file = await openDownload('/api/granules/3/file');
    await expect(file.save()).rejects.toBe(broken);
  });

  it('cancels through the shell', async () => {
    answer({ 'download.start': { status: 200, contentDisposition: null, id: 8, size: null } });
    const file = await openDownload('/api/granules/3/file');
    file.cancel();
    expect(bridge.invoke).toHaveBeenLastCalledWith('download.cancel', { id: 8 });
  });

  it.each([
    [403, '{"detail":"请先申请解锁"}', '请先申请解锁'],
    [404, 'Not Found', '下载失败（HTTP 404）'],
  ])(
    'turns an answer %i into an ApiError with the detail or the default text',
    async (status, body, text) => {
      answer({ 'download.start': { status, contentDisposition: null, body } });
      const failure = await openDownload('/api/granules/3/file').catch((error: unknown) => error);
      expect(failure).toEqual(new ApiError(status, text));
      expect(failure).toMatchObject({ status });
      expect(loadToken()).toBe('t1');
    },
  );

  it('signs out on 401 before the caller sees the error', async () => {
    const signedOut = vi.fn(() => expect(loadToken()).toBeNull());
    setUnauthorizedHandler(signedOut);
    answer({ 'download.start': { status: 401, contentDisposition: null, body: '' } });
    await expect(openDownload('/api/granules/3/file')).rejects.toMatchObject({ status: 401 });
    expect(signedOut).toHaveBeenCalledOnce();
  });

  it('gives the connection error when no answer came', async () => {
    answer({ 'download.start': new Error('Could not connect to 127.0.0.1') });
    await expect(openDownload('/api/granules/3/file')).rejects.toMatchObject({ status: 0 });
  });

  it('hands the shell the time limits the page works with', async () => {
    Object.assign(timeLimits, { answerMs: 300, idleMs: 250 });
    try {
      answer({ 'download.start': { status: 200, contentDisposition: null, id: 2, size: 1 } });
      await openDownload('/api/granules/3/file');
      expect(bridge.invoke).toHaveBeenCalledWith(
        'download.start',
        expect.objectContaining({ answerMs: 300, idleMs: 250 }),
      );
    } finally {
      Object.assign(timeLimits, { answerMs: 20_000, idleMs: 20_000 });
    }
  });

  it('gives the connection error when the answer broke off while saving', async () => {
    answer({
      'download.start': { status: 200, contentDisposition: null, id: 5, size: 10 },
      'download.save': { interrupted: 'the server sent nothing for 20000 ms' },
    });
    const file = await openDownload('/api/granules/3/file');
    const failure = await file.save().catch((error: unknown) => error);
    expect(failure).toEqual(new ApiError(0, connectionFailureText()));
    expect(failure).toMatchObject({ status: 0 });
  });

  it('reports a failed write as a failure that is not an ApiError', async () => {
    answer({
      'download.start': { status: 200, contentDisposition: null, id: 1, size: 1 },
      'download.save': new Error('failed to write file "/tmp/a.bin": No space left on device'),
    });
    const file = await openDownload('/api/granules/3/file');
    const failure = await file.save().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ApiError);
  });

  it('reports the bytes the shell has written while it saves, not while the dialog is open', async () => {
    vi.useFakeTimers();
    let finish = () => {};
    let progress = { written: 0, saving: false };
    answer({
      'download.start': { status: 200, contentDisposition: null, id: 9, size: 3 * MIB },
      'download.save': () =>
        new Promise((resolve) => (finish = () => resolve({ saved: '/tmp/big.bin' }))),
      'download.progress': () => progress,
    });
    const seen: TransferProgress[] = [];
    const file = await openDownload('/api/granules/3/file');
    const saved = file.save((step) => seen.push(step));
    await vi.advanceTimersByTimeAsync(200);
    progress = { written: 1.5 * MIB, saving: true };
    await vi.advanceTimersByTimeAsync(200);
    finish();
    await expect(saved).resolves.toBe('/tmp/big.bin');
    expect(seen).toEqual([
      { done: 1.5 * MIB, total: 3 * MIB },
      { done: 3 * MIB, total: 3 * MIB },
    ]);
    expect(bridge.invoke).toHaveBeenCalledWith('download.progress', { id: 9 });
  });
});

describe('openDownload in a browser', () => {
  const server = useFakeServer();

  it('reads the body in chunks and hands it to the browser download under a safe name', async () => {
    vi.useFakeTimers();
    // The fake server sends JSON text: the body is the 13 characters "watermarked" in quotes.
    const body = JSON.stringify('watermarked');
    server.on('GET /api/granules/3/file', {
      body: 'watermarked',
      headers: {
        'Content-Disposition': 'attachment; filename="../../report.txt"',
        'Content-Length': '13',
      },
    });
    const created: Blob[] = [];
    const revoke = vi.fn();
    vi.stubGlobal(
      'URL',
      class extends URL {
        static override createObjectURL = (blob: Blob) => (created.push(blob), 'blob:gearloom/1');
        static override revokeObjectURL = revoke;
      },
    );
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
    });

    const file = await openDownload('/api/granules/3/file');
    expect(file).toMatchObject({ filename: '../../report.txt', size: 13 });
    const seen: TransferProgress[] = [];
    await expect(file.save((progress) => seen.push(progress))).resolves.toBeNull();
    expect(clicked.map((link) => [link.download, link.href])).toEqual([
      ['report.txt', 'blob:gearloom/1'],
    ]);
    expect(seen.at(-1)).toEqual({ done: 13, total: 13 });
    vi.advanceTimersByTime(4999);
    expect(revoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revoke).toHaveBeenCalledExactlyOnceWith('blob:gearloom/1');
    vi.useRealTimers();
    expect(await textOf(created[0])).toBe(body);
  });
});
