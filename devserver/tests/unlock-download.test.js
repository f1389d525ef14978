import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { startTestServer } from './support.js';

let server;
let fixture;
before(async () => {
  server = await startTestServer();
  fixture = JSON.parse(await readFile(new URL('../fixture/demo.json', import.meta.url), 'utf8'));
});
after(() => server.close());

const fixtureGranule = (id) => fixture.projects.flatMap((p) => p.granules).find((g) => g.id === id);

async function granulesOf(projectId, as) {
  return (await server.call(`/api/projects/${projectId}/granules`, { as })).json();
}

function granuleWithFile(set, fileName) {
  return set.items.find((g) => g.file_name === fileName);
}

test('unlock request → approval → watermarked download, recorded in the log', async () => {
  const locked = await granulesOf(7, 'sunjie');
  assert.equal(locked.unlocked, false);
  assert.equal(locked.unlock_status, 'none');
  const csv = granuleWithFile(locked, 'pid参数表.csv');
  assert.equal((await server.call(`/api/granules/${csv.id}/file`, { as: 'sunjie' })).status, 403);

  const blank = await server.call('/api/projects/7/unlock', {
    as: 'sunjie',
    method: 'POST',
    json: { reason: '　 ' },
  });
  assert.equal(blank.status, 422);
  const asked = await server.call('/api/projects/7/unlock', {
    as: 'sunjie',
    method: 'POST',
    json: { reason: '电磁组备赛，参考调参表' },
  });
  assert.equal(asked.status, 201);
  const request = await asked.json();
  assert.equal(request.status, 'pending');
  const again = await server.call('/api/projects/7/unlock', {
    as: 'sunjie',
    method: 'POST',
    json: { reason: '再问一次' },
  });
  assert.equal(again.status, 409);
  assert.equal((await granulesOf(7, 'sunjie')).unlock_status, 'pending');

  const queue = await (
    await server.call('/api/unlock-requests?status=pending', { as: 'admin' })
  ).json();
  assert.equal(queue[0].id, request.id);
  assert.equal(queue[0].requester_username, 'sunjie');
  const review = (as) =>
    server.post(`/api/unlock-requests/${request.id}/review`, as, { status: 'approve', reason: '' });
  assert.equal((await review('admin')).status, 200);
  assert.equal((await review('admin')).status, 409);

  const open = await granulesOf(7, 'sunjie');
  assert.equal(open.unlocked, true);
  assert.equal(open.unlock_status, 'approved');

  const download = await server.call(`/api/granules/${csv.id}/file`, { as: 'sunjie' });
  assert.equal(download.status, 200);
  assert.equal(
    download.headers.get('content-disposition'),
    `attachment; filename="pid_.csv"; filename*=UTF-8''pid%E5%8F%82%E6%95%B0%E8%A1%A8.csv`,
  );
  const lines = (await download.text()).trimEnd().split('\n');
  const original = fixtureGranule(csv.id).file.text.trimEnd().split('\n');
  assert.deepEqual(lines.slice(0, -1), original);
  assert.match(
    lines.at(-1),
    /^# 【水印】本文件由 sunjie 于 \d{4}-\d\d-\d\d \d\d:\d\d:\d\d（北京时间）下载/,
  );

  const log = await (await server.call('/api/download-logs?page=1', { as: 'admin' })).json();
  assert.deepEqual(
    [
      log.items[0].username,
      log.items[0].file_name,
      log.items[0].granule_title,
      log.items[0].project_title,
    ],
    ['sunjie', 'pid参数表.csv', '串级 PID', '电磁组智能车 PID 调参实践'],
  );

  const inbox = await (await server.call('/api/messages', { as: 'sunjie' })).json();
  assert.equal(inbox.items[0].title, '解锁申请已通过');
  assert.equal(inbox.items[0].sender_username, null);
});

test('a locked work shows only the opening of long notes', async () => {
  const locked = await granulesOf(1, 'zhaoxin');
  const unlocked = await granulesOf(1, 'liuyang');
  const full = unlocked.items[0].note_text;
  assert.equal(locked.items[0].note_text, `${Array.from(full).slice(0, 40).join('')}……`);
  assert.equal(locked.items[0].file_name, unlocked.items[0].file_name);
});

test('code is marked on its first line as a comment; binary files pass unchanged', async () => {
  const set = await granulesOf(2, 'chenhao');
  const py = await server.call(`/api/granules/${granuleWithFile(set, 'armor_ekf.py').id}/file`, {
    as: 'chenhao',
  });
  assert.equal(py.headers.get('content-disposition'), 'attachment; filename="armor_ekf.py"');
  const [first, blank, ...rest] = (await py.text()).split('\n');
  assert.match(first, /^# 【水印】本文件由 chenhao 于 /);
  assert.equal(blank, '');
  assert.equal(rest.join('\n'), fixtureGranule(granuleWithFile(set, 'armor_ekf.py').id).file.text);

  const png = granuleWithFile(set, '装甲板识别效果.png');
  const image = await server.call(`/api/granules/${png.id}/file`, { as: 'chenhao' });
  assert.deepEqual(
    Buffer.from(await image.arrayBuffer()),
    Buffer.from(fixtureGranule(png.id).file.base64, 'base64'),
  );
  assert.match(image.headers.get('content-disposition'), /filename\*=UTF-8''%E8%A3%85/);
});

test('a rejected request carries the reason, and the member may ask again', async () => {
  const { id } = await (
    await server.call('/api/projects/7/unlock', {
      as: 'zhaoxin',
      method: 'POST',
      json: { reason: '看看' },
    })
  ).json();
  const reject = (reason) =>
    server.post(`/api/unlock-requests/${id}/review`, 'admin', { status: 'reject', reason });
  assert.equal((await reject('  ')).status, 400);
  assert.equal((await reject('请说明用途')).status, 200);

  const own = await (await server.call('/api/unlock-requests', { as: 'zhaoxin' })).json();
  const forWork = own.find((r) => r.project_id === 7);
  assert.deepEqual([forWork.status, forWork.review_reason], ['rejected', '请说明用途']);
  assert.equal((await granulesOf(7, 'zhaoxin')).unlock_status, 'rejected');
  assert.ok(own.every((r) => r.requester_username === 'zhaoxin'));

  const retry = await server.post('/api/projects/7/unlock', 'zhaoxin', {
    reason: '备赛参考调参表',
  });
  assert.equal(retry.status, 201);
  assert.equal((await granulesOf(7, 'zhaoxin')).unlock_status, 'pending');
});
