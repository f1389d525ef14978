import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

const review = (id, as, json) =>
  server.call(`/api/zongce/submissions/${id}/review`, { as, method: 'POST', json });

async function claim(id, as = 'admin') {
  const page = await (await server.call('/api/zongce/submissions?page=1', { as })).json();
  return page.items.find((c) => c.id === id);
}

test('rules: created active, edited with null to clear, deactivated and brought back', async () => {
  const created = await server.call('/api/zongce/rules', {
    as: 'admin',
    method: 'POST',
    json: { category: ' 文体实践 ', name: '校运会获奖', points: 1.5 },
  });
  assert.equal(created.status, 201);
  const rule = await created.json();
  assert.deepEqual(
    [rule.category, rule.detail, rule.note, rule.is_active],
    ['文体实践', null, null, true],
  );

  const edited = await server.call(`/api/zongce/rules/${rule.id}`, {
    as: 'admin',
    method: 'PUT',
    json: { category: '文体实践', name: '校运会前三名', detail: null, points: 2, note: null },
  });
  assert.equal((await edited.json()).name, '校运会前三名');

  assert.equal(
    (await server.call(`/api/zongce/rules/${rule.id}`, { as: 'admin', method: 'DELETE' })).status,
    204,
  );
  const listed = async () =>
    (await (await server.call('/api/zongce/rules', { as: 'chenhao' })).json()).find(
      (r) => r.id === rule.id,
    );
  assert.equal((await listed()).is_active, false);
  await server.call(`/api/zongce/rules/${rule.id}`, {
    as: 'admin',
    method: 'PUT',
    json: { is_active: true },
  });
  assert.equal((await listed()).is_active, true);

  const byMember = await server.call('/api/zongce/rules', {
    as: 'chenhao',
    method: 'POST',
    json: { category: 'x', name: 'y', points: 1 },
  });
  assert.equal(byMember.status, 403);
  const invalid = await server.post('/api/zongce/rules', 'admin', { category: 'x', name: '' });
  assert.equal(invalid.status, 422);
});

test('claim review: approval without points grants the base points; rejection needs a comment', async () => {
  const approved = await review(5, 'zhoumin', {
    status: 'approve',
    comment: null,
    points_awarded: null,
  });
  assert.equal(approved.status, 200);
  const five = await claim(5);
  assert.deepEqual([five.status, five.points_awarded, five.review_comment], ['approved', 3, null]);
  assert.ok(five.reviewed_at);
  assert.equal(
    (await review(5, 'zhoumin', { status: 'reject', comment: '晚了', points_awarded: null }))
      .status,
    409,
  );

  assert.equal(
    (await review(2, 'wanglei', { status: 'reject', comment: null, points_awarded: null })).status,
    400,
  );
  await review(2, 'wanglei', { status: 'reject', comment: '海报看不清日期', points_awarded: null });
  const two = await claim(2);
  assert.deepEqual(
    [two.status, two.points_awarded, two.review_comment],
    ['rejected', null, '海报看不清日期'],
  );

  await review(6, 'admin', { status: 'approve', comment: '折算', points_awarded: 0.5 });
  assert.equal((await claim(6)).points_awarded, 0.5);
  assert.equal((await review(1, 'chenhao', { status: 'approve', points_awarded: 1 })).status, 403);
});

test('the review list filters by status and pages by 20', async () => {
  const all = await (await server.call('/api/zongce/submissions?page=1', { as: 'zhoumin' })).json();
  assert.equal(all.total, 22);
  assert.equal(all.items.length, 20);
  const approvedPath = '/api/zongce/submissions?status=approved&page=1';
  const approved = await (await server.call(approvedPath, { as: 'zhoumin' })).json();
  assert.ok(approved.items.every((c) => c.status === 'approved'));
  assert.equal(approved.total, approved.items.length);
  const second = await (
    await server.call('/api/zongce/submissions?page=2', { as: 'zhoumin' })
  ).json();
  assert.deepEqual([second.items.length, second.total], [2, 22]);
  const seen = new Set([...all.items, ...second.items].map((c) => c.id));
  assert.equal(seen.size, 22);
  const beyond = await (
    await server.call('/api/zongce/submissions?page=3', { as: 'zhoumin' })
  ).json();
  assert.deepEqual(beyond.items, []);
  for (const key of [
    'user_id',
    'requester_username',
    'requester_student_id',
    'category',
    'item_name',
    'files',
  ]) {
    assert.ok(key in all.items[0], key);
  }
});

test('only counsellors and administrators list and review all claims', async () => {
  for (const [as, status] of [
    ['chenhao', 403],
    ['zhoumin', 200],
    ['admin', 200],
  ]) {
    const listed = await server.call('/api/zongce/submissions?status=pending&page=1', { as });
    assert.equal(listed.status, status, as);
  }
  const pending = await (
    await server.call('/api/zongce/submissions?status=pending&page=1', { as: 'admin' })
  ).json();
  const target = pending.items[0].id;
  const byMember = await review(target, 'liuyang', { status: 'approve', points_awarded: 1 });
  assert.equal(byMember.status, 403);
  assert.equal((await claim(target)).status, 'pending');
  assert.equal((await server.call('/api/zongce/submissions?page=1')).status, 401);
});

test('the demo catalogue has active and inactive rules in each of the three categories', async () => {
  const rules = await (await server.call('/api/zongce/rules', { as: 'chenhao' })).json();
  for (const category of ['学业学术', '文体活动', '社会工作']) {
    const inCategory = rules.filter((r) => r.category === category);
    assert.ok(
      inCategory.some((r) => r.is_active),
      `${category} has an active rule`,
    );
    assert.ok(
      inCategory.some((r) => !r.is_active),
      `${category} has an inactive rule`,
    );
  }
});

test('proof images are real PNG and JPEG files, served to the claimant and reviewers only', async () => {
  const mine = await (await server.call('/api/zongce/submissions/mine', { as: 'chenhao' })).json();
  const files = mine.items.flatMap((c) => c.files.map((f) => ({ claim: c.id, ...f })));
  const signatures = { png: '89504e47', jpg: 'ffd8ff' };
  const kinds = new Set();
  for (const file of files) {
    const path = `/api/zongce/submissions/${file.claim}/files/${file.id}`;
    const res = await server.call(path, { as: 'chenhao' });
    assert.equal(res.status, 200, file.file_name);
    const kind = file.file_name.endsWith('.jpg') ? 'jpg' : 'png';
    kinds.add(kind);
    const head = Buffer.from(await res.arrayBuffer())
      .subarray(0, 4)
      .toString('hex');
    assert.ok(head.startsWith(signatures[kind]), file.file_name);
    assert.equal(res.headers.get('content-type'), kind === 'jpg' ? 'image/jpeg' : 'image/png');
    assert.equal((await server.call(path, { as: 'zhoumin' })).status, 200);
    assert.equal((await server.call(path, { as: 'liuyang' })).status, 404);
  }
  assert.deepEqual([...kinds].sort(), ['jpg', 'png']);
});
