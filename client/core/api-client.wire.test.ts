// @vitest-environment node
// The request layer against the real club-server double over HTTP: what goes on the wire and how
// every kind of answer comes back.
import { createServer } from 'node:net';
import {
  ApiError,
  apiDelete,
  apiGet,
  apiPost,
  apiPut,
  apiRequest,
  authorisedDownload,
  describeError,
  setUnauthorizedHandler,
} from './api-client';
import {
  initSessionStore,
  loadRemember,
  loadToken,
  loadUser,
  saveSession,
  setServerBase,
} from './session';
import { MemoryStorage } from './testing/memory-storage';
import { answerLimits, timeLimits } from './time-limits';
import {
  testControls,
  type Fault,
  type JournalEntry,
  type TestControls,
} from '../../devserver/lib/testing/controls-client.js';

interface Devserver {
  url: string;
  close(): Promise<void>;
}
interface DevserverModule {
  startServer(options: { port: number; testMode: boolean }): Promise<Devserver>;
}

const ONLINE_TEXT = '连不上服务器：请确认后端已启动，且在「服务器设置」里填写了正确的地址';
const OFFLINE_TEXT = '网络已断开：请先连上 Wi-Fi 或网线，再点「重试」';

let server: Devserver;
let controls: TestControls;
let persistent: MemoryStorage;
let perRun: MemoryStorage;

const injectFault = (fault: Fault) => controls.injectFault(fault);

async function lastRequest(path: string): Promise<JournalEntry> {
  const entries = await controls.requests(path);
  expect(entries.length).toBeGreaterThan(0);
  return entries[entries.length - 1];
}

async function signIn(username: string, remember = true) {
  const session = await controls.sessionFor(username);
  saveSession(session.token, session.user, remember);
  return session;
}

/** The failure a call ends with; fails the test when it succeeds. */
async function failureOf(call: Promise<unknown>): Promise<unknown> {
  return call.then(
    (value) => {
      throw new Error(`expected a failure, got ${JSON.stringify(value)}`);
    },
    (error: unknown) => error,
  );
}

async function closedPortAddress(): Promise<string> {
  const probe = createServer();
  await new Promise<void>((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address() as { port: number };
  await new Promise((resolve) => probe.close(resolve));
  return `http://127.0.0.1:${port}`;
}

beforeAll(async () => {
  const devserverPath = new URL('../../devserver/main.js', import.meta.url).href;
  const { startServer } = (await import(/* @vite-ignore */ devserverPath)) as DevserverModule;
  server = await startServer({ port: 0, testMode: true });
  controls = testControls(server.url);
});

afterAll(() => server.close());

beforeEach(async () => {
  await controls.reset();
  persistent = new MemoryStorage();
  perRun = new MemoryStorage();
  await initSessionStore({ persistent, perRun, tokenVault: null });
  setServerBase(`${server.url}/`);
});

afterEach(() => {
  setUnauthorizedHandler(() => undefined);
  vi.unstubAllGlobals();
});

describe('headers and bodies on the wire', () => {
  it('sends a GET without token as JSON-typed, without Authorization', async () => {
    const settings = await apiGet<{ club_name: string }>('/api/settings');
    expect(settings?.club_name).toBeTruthy();
    const sent = await lastRequest('/api/settings');
    expect(sent.method).toBe('GET');
    expect(sent.headers['content-type']).toBe('application/json');
    expect(sent.headers.authorization).toBeUndefined();
    expect(sent.headers.cookie).toBeUndefined();
    expect(sent.body.size).toBe(0);
  });

  it('attaches the bearer token and decodes the answer', async () => {
    const { token } = await signIn('chenhao');
    const me = await apiGet<{ username: string }>('/api/me');
    expect(me?.username).toBe('chenhao');
    const sent = await lastRequest('/api/me');
    expect(sent.headers.authorization).toBe(`Bearer ${token}`);
  });

  it('sends JSON bodies as UTF-8 JSON text with PUT and POST', async () => {
    await signIn('admin');
    const settings = { club_name: '齿轮社', theme_color: '#1A73E8', welcome_text: '传承 · 创新' };
    await apiPut('/api/settings', settings);
    const put = await lastRequest('/api/settings');
    expect(put.method).toBe('PUT');
    expect(put.headers['content-type']).toBe('application/json');
    expect(put.body.text).toBe(JSON.stringify(settings));
    expect(put.body.size).toBe(new TextEncoder().encode(JSON.stringify(settings)).length);

    const reply = await apiPost<{ reply: string }>('/api/ai/chat', {
      message: '全向轮底盘怎么做？',
    });
    expect(reply?.reply).toBeTruthy();
    const post = await lastRequest('/api/ai/chat');
    expect(post.method).toBe('POST');
    expect(post.body.text).toBe('{"message":"全向轮底盘怎么做？"}');
  });

  it('sends POST and DELETE without a body, still JSON-typed', async () => {
    await signIn('admin');
    await apiPost('/api/messages/1/read');
    await apiDelete('/api/settings/logo');
    for (const path of ['/api/messages/1/read', '/api/settings/logo']) {
      const sent = await lastRequest(path);
      expect(sent.headers['content-type']).toBe('application/json');
      expect(sent.body.size).toBe(0);
    }
  });

  it('sends a form as multipart with only its own content type', async () => {
    await signIn('admin');
    const form = new FormData();
    form.append(
      'file',
      new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], '社徽 新.png', { type: 'image/png' }),
    );
    await apiRequest('/api/settings/logo', { method: 'POST', body: form });
    const sent = await lastRequest('/api/settings/logo');
    expect(sent.headers['content-type']).toMatch(/^multipart\/form-data; boundary=\S+$/);
    expect(sent.body.parts).toEqual([
      expect.objectContaining({ name: 'file', filename: '社徽 新.png', size: 4 }),
    ]);
  });

  it('downloads with the token only, taking the name from Content-Disposition', async () => {
    const { token } = await signIn('admin');
    const granules = await apiGet<{ items: { id: number; file_name?: string | null }[] }>(
      '/api/projects/1/granules',
    );
    const granule = granules!.items.find((item) => item.file_name === '哨兵底盘结构说明.md')!;
    const file = await authorisedDownload(`/api/granules/${granule.id}/file`);
    expect(file.filename).toBe('哨兵底盘结构说明.md');
    expect(new TextDecoder().decode(file.bytes)).toContain('admin');
    const sent = await lastRequest(`/api/granules/${granule.id}/file`);
    expect(sent.headers.authorization).toBe(`Bearer ${token}`);
    expect(sent.headers['content-type']).toBeUndefined();
  });
});

describe('401 answers', () => {
  const order: string[] = [];
  beforeEach(() => {
    order.length = 0;
    setUnauthorizedHandler(() => order.push(`handler, token ${loadToken()}`));
  });

  it('signs out before the caller sees the error of an authorised request', async () => {
    saveSession(
      'expired-token',
      { id: 3, username: 'chenhao', is_admin: false, is_counselor: false },
      true,
    );
    const failure = await failureOf(apiGet('/api/me'));
    order.push('caller');
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 401, message: '未登录或登录已过期，请重新登录' });
    expect(order).toEqual(['handler, token null', 'caller']);
    expect([loadToken(), loadUser()]).toEqual([null, null]);
    expect(persistent.entries.has('glm.remember')).toBe(false);
  });

  it('leaves the session alone for a request sent without auth', async () => {
    await signIn('chenhao', false);
    const failure = await failureOf(
      apiPost('/api/auth/login', { username: 'chenhao', password: 'wrong' }, false),
    );
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 401, message: '用户名或密码错误' });
    expect(order).toEqual([]);
    expect(loadToken()).not.toBeNull();
    expect(loadRemember()).toBe(false);
  });

  it('sends no token when auth is off', async () => {
    await signIn('chenhao');
    await failureOf(apiPost('/api/auth/login', { username: 'chenhao', password: 'wrong' }, false));
    expect((await lastRequest('/api/auth/login')).headers.authorization).toBeUndefined();
  });

  it('always signs out on a download answered 401', async () => {
    await signIn('admin');
    await injectFault({
      path: '/api/granules/1/file',
      status: 401,
      body: { detail: '登录已过期' },
    });
    const failure = await failureOf(authorisedDownload('/api/granules/1/file'));
    expect(failure).toMatchObject({ status: 401, message: '登录已过期' });
    expect(order).toEqual(['handler, token null']);
  });
});

describe('error answers', () => {
  it.each<[string, Fault, number, string, string]>([
    [
      '422 with a list detail',
      {
        path: '/api/messages',
        status: 422,
        body: { detail: [{ loc: ['body', 'title'], msg: 'field required' }] },
      },
      422,
      '请求失败（HTTP 422）',
      '请求失败（HTTP 422）',
    ],
    [
      '502 with an HTML page',
      {
        path: '/api/messages',
        status: 502,
        body: '<html><body>Bad Gateway</body></html>',
        contentType: 'text/html',
      },
      502,
      '请求失败（HTTP 502）',
      '服务器开小差了，请稍后重试',
    ],
    [
      '400 with an empty detail',
      { path: '/api/messages', status: 400, body: { detail: '' } },
      400,
      '',
      '提交失败，请稍后重试',
    ],
    [
      '404 with a detail',
      { path: '/api/messages', status: 404, body: { detail: '用户不存在' } },
      404,
      '用户不存在',
      '用户不存在',
    ],
    [
      '403 with a numeric detail',
      { path: '/api/messages', status: 403, body: { detail: 7 } },
      403,
      '请求失败（HTTP 403）',
      '请求失败（HTTP 403）',
    ],
  ])('%s', async (_name, fault, status, message, shown) => {
    await signIn('admin');
    await injectFault(fault);
    const failure = await failureOf(
      apiPost('/api/messages', { recipient_id: null, title: 't', body: 'b' }),
    );
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status, message });
    expect(describeError(failure, '提交失败，请稍后重试')).toBe(shown);
  });

  it('keeps the default text for a list detail from the server itself', async () => {
    const failure = await failureOf(apiPost('/api/auth/login', { username: 'chenhao' }, false));
    expect(failure).toMatchObject({ status: 422, message: '请求失败（HTTP 422）' });
  });

  it('words a failed download as such', async () => {
    await signIn('admin');
    await injectFault({ path: '/api/granules/1/file', status: 502, body: 'upstream down' });
    expect(await failureOf(authorisedDownload('/api/granules/1/file'))).toMatchObject({
      status: 502,
      message: '下载失败（HTTP 502）',
    });
  });
});

describe('successful answers', () => {
  it('gives nothing for 204, on requests and downloads', async () => {
    await injectFault({ path: '/api/settings', status: 204 });
    await expect(apiGet('/api/settings')).resolves.toBeUndefined();
    await injectFault({ path: '/api/granules/1/file', status: 204 });
    const file = await authorisedDownload('/api/granules/1/file');
    expect([file.bytes.length, file.filename]).toEqual([0, 'download']);
  });

  it('fails a 200 that is not JSON with a failure that is not an ApiError', async () => {
    await injectFault({ path: '/api/settings', status: 200, body: 'OK' });
    const failure = await failureOf(apiGet('/api/settings'));
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ApiError);
    expect(describeError(failure, '加载失败，请稍后重试')).toBe('加载失败，请稍后重试');
  });
});

describe('no answer', () => {
  it('raises status 0 for a refused connection and describes it by the network state at the time', async () => {
    setServerBase(await closedPortAddress());
    vi.stubGlobal('navigator', { onLine: false });
    const failure = await failureOf(apiGet('/api/settings'));
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 0, message: OFFLINE_TEXT });
    expect(describeError(failure)).toBe(OFFLINE_TEXT);
    vi.stubGlobal('navigator', { onLine: true });
    expect(describeError(failure)).toBe(ONLINE_TEXT);
  });

  it('raises status 0 when the connection drops, for downloads too', async () => {
    await injectFault({ path: '/api/settings', drop: true });
    expect(await failureOf(apiGet('/api/settings'))).toMatchObject({
      status: 0,
      message: ONLINE_TEXT,
    });
    await injectFault({ path: '/api/granules/1/file', drop: true });
    expect(await failureOf(authorisedDownload('/api/granules/1/file'))).toMatchObject({
      status: 0,
    });
  });
});

describe('time limits', () => {
  const usual = { ...timeLimits };
  beforeEach(() => Object.assign(timeLimits, { answerMs: 300, idleMs: 300 }));
  afterEach(() => Object.assign(timeLimits, usual));

  it.each<[string, Fault, () => Promise<unknown>]>([
    [
      'an answer that does not begin',
      { path: '/api/settings', delayMs: 3000 },
      () => apiGet('/api/settings'),
    ],
    [
      'an answer whose body drips',
      { path: '/api/settings', status: 200, body: { club_name: 'x'.repeat(50) }, dripMs: 1000 },
      () => apiGet('/api/settings'),
    ],
    [
      'an error answer whose body drips',
      { path: '/api/settings', status: 503, body: { detail: 'x'.repeat(50) }, dripMs: 1000 },
      () => apiGet('/api/settings'),
    ],
    [
      'a download that stalls',
      { path: '/api/granules/1/file', status: 200, body: 'y'.repeat(50), dripMs: 1000 },
      () => authorisedDownload('/api/granules/1/file'),
    ],
  ])('%s ends in the connection text, and the call then works again', async (_, fault, call) => {
    await signIn('chenhao');
    await injectFault(fault);
    const failure = await failureOf(call());
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 0 });
    expect(describeError(failure)).toBe(ONLINE_TEXT);

    await injectFault({ ...fault, dripMs: undefined, delayMs: undefined, status: 200 });
    await expect(call()).resolves.toBeDefined();
  });

  it('a slow answer that keeps coming within the idle limit is read whole', async () => {
    const body = { club_name: 'x'.repeat(12) };
    await injectFault({ path: '/api/settings', status: 200, body, dripMs: 50 });
    await expect(apiGet('/api/settings')).resolves.toEqual(body);
  });
});

describe('answer limits', () => {
  const usualTimes = { ...timeLimits };
  const usualSize = { ...answerLimits };
  beforeEach(() => Object.assign(answerLimits, { maxBytes: 64 * 1024 }));
  afterEach(() => {
    Object.assign(timeLimits, usualTimes);
    Object.assign(answerLimits, usualSize);
  });

  it.each<[string, Fault]>([
    ['an endless answer', { path: '/api/settings', status: 200, body: '[1,', endless: true }],
    [
      'an answer larger than the limit',
      { path: '/api/settings', status: 200, body: { club_name: 'x'.repeat(64 * 1024) } },
    ],
  ])('%s ends in the connection text, and the call then works again', async (_, fault) => {
    await injectFault(fault);
    const failure = await failureOf(apiGet('/api/settings'));
    expect(failure).toBeInstanceOf(ApiError);
    expect(describeError(failure)).toBe(ONLINE_TEXT);
    await expect(apiGet('/api/settings')).resolves.toHaveProperty('club_name');
  });

  it('an endless 401 still signs out, with the default text', async () => {
    await signIn('chenhao');
    let handled = 0;
    setUnauthorizedHandler(() => (handled += 1));
    await injectFault({ path: '/api/me', status: 401, body: 'x', endless: true });
    expect(await failureOf(apiGet('/api/me'))).toMatchObject({
      status: 401,
      message: '请求失败（HTTP 401）',
    });
    expect(handled).toBe(1);
    expect(loadToken()).toBeNull();
  });

  it('an answer that drips below the lowest pace after its first bytes ends in the connection text', async () => {
    Object.assign(timeLimits, { rateGraceMs: 300, minAnswerBytesPerSecond: 100 });
    await injectFault({
      path: '/api/settings',
      status: 200,
      body: { club_name: 'x' },
      dripMs: 200,
    });
    expect(await failureOf(apiGet('/api/settings'))).toMatchObject({ status: 0 });
  });

  it('an answer that keeps its pace but outlasts the request limit ends in the connection text', async () => {
    Object.assign(timeLimits, { requestMs: 600, rateGraceMs: 0, minAnswerBytesPerSecond: 1 });
    const body = { club_name: 'x'.repeat(40) };
    await injectFault({ path: '/api/settings', status: 200, body, dripMs: 50 });
    const started = Date.now();
    expect(await failureOf(apiGet('/api/settings'))).toMatchObject({ status: 0 });
    expect(Date.now() - started).toBeLessThan(2000);
  });
});
