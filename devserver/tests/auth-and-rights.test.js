import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

test('login answers a token that identifies the user; a wrong password is refused with a text', async () => {
  const ok = await server.call('/api/auth/login', {
    method: 'POST',
    json: { username: 'chenhao', password: 'Member#2026' },
  });
  assert.equal(ok.status, 200);
  const { token, user } = await ok.json();
  assert.deepEqual(user, {
    id: 3,
    username: 'chenhao',
    student_id: '2022110301',
    is_admin: false,
    is_counselor: false,
  });
  const me = await fetch(`${server.url}/api/me`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal((await me.json()).username, 'chenhao');

  const refused = await server.call('/api/auth/login', {
    method: 'POST',
    json: { username: 'chenhao', password: 'member#2026' },
  });
  assert.equal(refused.status, 401);
  assert.deepEqual(await refused.json(), { detail: '用户名或密码错误' });
});

test('validation failures answer 422 with a list detail', async () => {
  const res = await server.call('/api/auth/login', {
    method: 'POST',
    json: { username: 'chenhao' },
  });
  assert.equal(res.status, 422);
  const { detail } = await res.json();
  assert.ok(Array.isArray(detail));
  assert.deepEqual(detail[0].loc, ['body', 'password']);
});

test('registration needs a usable invitation code and a free name', async () => {
  const register = (json) => server.call('/api/auth/register', { method: 'POST', json });
  const base = {
    username: 'newbie',
    password: 'secret-9',
    student_id: '',
    invite_code: 'GEAR-2027-SPRING',
  };
  const cases = [
    [{ ...base, invite_code: 'RM-TEAM-NEW' }, 400, '邀请码无效或已过期'],
    [{ ...base, invite_code: 'GEAR-2026-FALL' }, 400, '邀请码无效或已过期'],
    [{ ...base, username: 'chenhao' }, 409, '用户名已被占用'],
    [{ ...base, password: '123' }, 400, '密码至少 6 位'],
    [{ ...base, username: ' 陈 ' }, 400, '用户名需为 2–32 个字符'],
  ];
  for (const [body, status, detail] of cases) {
    const res = await register(body);
    assert.equal(res.status, status, JSON.stringify(body));
    assert.equal((await res.json()).detail, detail);
  }
  const created = await register(base);
  assert.equal(created.status, 201);
  assert.equal((await created.json()).student_id, null);
  const login = await server.call('/api/auth/login', {
    method: 'POST',
    json: { username: 'newbie', password: 'secret-9' },
  });
  assert.equal(login.status, 200);
});

test('every call but sign-in, registration and settings needs a valid token', async () => {
  for (const token of [null, 'not-a-token']) {
    const res = await fetch(`${server.url}/api/projects`, {
      headers: token ? { Authorization: `Bearer ${token}` } : {},
    });
    assert.equal(res.status, 401);
    assert.equal((await res.json()).detail, '未登录或登录已过期，请重新登录');
  }
  assert.equal((await server.call('/api/settings')).status, 200);
});

test('rights: administrators, counsellors and members each reach only their calls', async () => {
  const cases = [
    // path, method, body, who is refused, who is let in
    ['/api/download-logs?page=1', 'GET', undefined, ['chenhao', 'zhoumin'], ['admin']],
    ['/api/messages/recipients', 'GET', undefined, ['chenhao', 'zhoumin'], ['admin']],
    ['/api/zongce/counselors', 'GET', undefined, ['zhoumin'], ['admin']],
    [
      '/api/unlock-requests/5/review',
      'POST',
      { status: 'reject', reason: '测试' },
      ['chenhao', 'zhoumin'],
      ['admin'],
    ],
    ['/api/zongce/submissions?page=1', 'GET', undefined, ['chenhao'], ['zhoumin', 'admin']],
    ['/api/projects?status=pending', 'GET', undefined, ['chenhao', 'zhoumin'], ['admin']],
    [
      '/api/settings',
      'PUT',
      { club_name: '新名字', theme_color: '#123456', welcome_text: '' },
      ['chenhao'],
      ['admin'],
    ],
  ];
  for (const [path, method, json, refused, allowed] of cases) {
    for (const as of refused) {
      const res = await server.call(path, { as, method, json });
      assert.equal(res.status, 403, `${as} ${method} ${path}`);
      assert.equal(typeof (await res.json()).detail, 'string');
    }
    for (const as of allowed) {
      const res = await server.call(path, { as, method, json });
      assert.equal(res.status, 200, `${as} ${method} ${path}`);
    }
  }
});

test('an administrator appoints and dismisses counsellors, never another administrator', async () => {
  const appoint = await server.call('/api/zongce/counselors', {
    as: 'admin',
    method: 'POST',
    json: { user_id: 4, is_counselor: true },
  });
  assert.equal((await appoint.json()).is_counselor, true);
  assert.equal(
    (await server.call('/api/zongce/submissions?page=1', { as: 'liuyang' })).status,
    200,
  );

  await server.post('/api/zongce/counselors', 'admin', { user_id: 4, is_counselor: false });
  assert.equal(
    (await server.call('/api/zongce/submissions?page=1', { as: 'liuyang' })).status,
    403,
  );

  const onAdmin = await server.call('/api/zongce/counselors', {
    as: 'admin',
    method: 'POST',
    json: { user_id: 1, is_counselor: true },
  });
  assert.equal(onAdmin.status, 400);
});
