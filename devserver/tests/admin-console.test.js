import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());
beforeEach(() => server.reset());

const LOGO_MAX_BYTES = 2 * 1024 * 1024;

async function body(path, as) {
  return (await server.call(path, { as })).json();
}

test('the recipients of a notice are every member but the administrator who sends it', async () => {
  const names = (await body('/api/messages/recipients', 'admin')).map((u) => u.username);
  assert.ok(!names.includes('admin'));
  assert.deepEqual(names, ['zhoumin', 'chenhao', 'liuyang', 'zhaoxin', 'sunjie', 'wanglei']);
});

test('real downloads write the log, which pages by 20, newest first', async () => {
  const seeded = (await body('/api/download-logs?page=1', 'admin')).total;
  const downloads = 45 - seeded;
  for (let i = 0; i < downloads; i += 1) {
    const res = await server.call('/api/granules/3/file', { as: 'liuyang' });
    assert.equal(res.status, 200);
    await res.arrayBuffer();
  }
  const pages = await Promise.all(
    [1, 2, 3, 4].map((p) => body(`/api/download-logs?page=${p}`, 'admin')),
  );
  assert.deepEqual(
    pages.map((p) => [p.total, p.items.length]),
    [
      [45, 20],
      [45, 20],
      [45, 5],
      [45, 0],
    ],
  );
  const [newest] = pages[0].items;
  assert.deepEqual(
    [newest.username, newest.file_name, newest.project_title],
    ['liuyang', 'patrol_fsm.py', pages[0].items[1].project_title],
  );
  const ids = pages.flatMap((p) => p.items.map((e) => e.id));
  assert.equal(new Set(ids).size, 45);
});

test('a logo of exactly 2 MiB is taken and served; one byte more and other types are refused', async () => {
  const upload = (size, fileName) => {
    const form = new FormData();
    form.append('file', new Blob([Buffer.alloc(size, 7)]), fileName);
    return server.call('/api/settings/logo', { as: 'admin', method: 'POST', form });
  };
  const cases = [
    // size, file name, status
    [LOGO_MAX_BYTES + 1, 'logo.png', 413],
    [10, 'logo.svg', 400],
    [10, 'logo', 400],
    [LOGO_MAX_BYTES, 'LOGO.JPEG', 200],
  ];
  for (const [size, fileName, status] of cases) {
    const res = await upload(size, fileName);
    assert.equal(res.status, status, `${fileName} of ${size} bytes`);
    assert.equal(typeof (await res.json()), 'object');
  }
  const settings = await (await fetch(`${server.url}/api/settings`)).json();
  assert.equal(settings.logo_url, '/media/club-logo');
  const served = await fetch(
    `${server.url}${settings.logo_url}?v=${encodeURIComponent(settings.logo_updated_at)}`,
  );
  assert.equal(served.headers.get('content-type'), 'image/jpeg');
  assert.equal((await served.arrayBuffer()).byteLength, LOGO_MAX_BYTES);
});

test('only administrators appoint counsellors; the change reaches the member at the next sign-in', async () => {
  for (const as of ['zhoumin', 'chenhao']) {
    const res = await server.post('/api/zongce/counselors', as, { user_id: 4, is_counselor: true });
    assert.equal(res.status, 403, as);
  }
  assert.equal((await body('/api/me', 'liuyang')).is_counselor, false);
  const appoint = await server.post('/api/zongce/counselors', 'admin', {
    user_id: 4,
    is_counselor: true,
  });
  assert.equal(appoint.status, 200);
  assert.equal((await body('/api/me', 'liuyang')).is_counselor, true);
  const listed = (await body('/api/zongce/counselors', 'admin')).find((u) => u.id === 4);
  assert.equal(listed.is_counselor, true);
});

test('saved settings are served to every client, signed in or not', async () => {
  const saved = await server.call('/api/settings', {
    as: 'admin',
    method: 'PUT',
    json: { club_name: '星火社', theme_color: '#B00020', welcome_text: '' },
  });
  assert.equal(saved.status, 200);
  for (const as of [undefined, 'chenhao']) {
    const settings = await body('/api/settings', as);
    assert.deepEqual(
      [settings.club_name, settings.theme_color, settings.welcome_text],
      ['星火社', '#B00020', ''],
    );
  }
});
