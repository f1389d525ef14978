import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

async function list(query, as = 'chenhao') {
  const res = await server.call(`/api/projects?${new URLSearchParams(query)}`, { as });
  assert.equal(res.status, 200, JSON.stringify(query));
  return res.json();
}

const ids = (page) => page.items.map((p) => p.id);

test('the library lists approved works only, newest first, 8 to a page by default', async () => {
  const first = await list({});
  assert.equal(first.total, 12);
  assert.deepEqual(ids(first), [8, 9, 12, 1, 3, 2, 10, 5]);
  const second = await list({ page: 2 });
  assert.deepEqual(ids(second), [7, 4, 6, 11]);
  assert.equal((await list({ page: 1, page_size: 50 })).items.length, 12);
  for (const p of first.items) assert.equal(p.status, 'approved');
});

test('the records carry what the cards read', async () => {
  const [work] = (await list({ q: '卡尔曼' })).items;
  assert.equal(work.id, 2);
  assert.equal(work.owner_username, 'liuyang');
  assert.deepEqual(
    work.tags.map((t) => t.name),
    ['自瞄', '装甲板识别', 'OpenCV', '卡尔曼滤波'],
  );
  for (const key of ['title', 'track', 'tech_category', 'award_level', 'year', 'created_at'])
    assert.ok(key in work);
});

test('search text and facets filter the list', async () => {
  const cases = [
    [{ q: 'pid' }, [7, 4]],
    [{ q: 'PID 电磁' }, [7]],
    [{ q: '装甲板' }, [2]],
    [{ track: 'ROBOCON,智能车' }, [5, 7, 4, 6]],
    [{ track: 'RoboMaster', award_level: '一等奖' }, [1, 2]],
    [{ year: '2026,2022' }, [8, 9, 6, 11]],
    [{ tech_category: '机器视觉', year: '2025' }, [12]],
    [{ track: '不存在的赛道' }, []],
  ];
  for (const [query, expected] of cases) {
    const page = await list({ ...query, page_size: 50 });
    assert.deepEqual(ids(page), expected, JSON.stringify(query));
    assert.equal(page.total, expected.length);
  }
});

test('paging arguments out of range are validation failures', async () => {
  for (const query of [
    'page_size=51',
    'page_size=0',
    'page=0',
    'page=abc',
    'year=二〇二四',
    'status=archived',
  ]) {
    const res = await server.call(`/api/projects?${query}`, { as: 'chenhao' });
    assert.equal(res.status, 422, query);
    assert.ok(Array.isArray((await res.json()).detail));
  }
});

test('works in review are listed for administrators and shown only to them and their owner', async () => {
  assert.deepEqual(ids(await list({ status: 'pending', page_size: 50 }, 'admin')), [14, 13]);
  assert.equal((await server.call('/api/projects?status=pending', { as: 'sunjie' })).status, 403);
  assert.equal((await server.call('/api/projects/14', { as: 'sunjie' })).status, 200);
  assert.equal((await server.call('/api/projects/14', { as: 'admin' })).status, 200);
  const other = await server.call('/api/projects/14', { as: 'chenhao' });
  assert.equal(other.status, 404);
  assert.equal((await other.json()).detail, '作品不存在');
  const mine = await (await server.call('/api/projects/mine', { as: 'sunjie' })).json();
  assert.deepEqual(
    mine.items.map((p) => [p.id, p.status]),
    [
      [14, 'pending'],
      [15, 'rejected'],
    ],
  );
});

test('related works share the track, category or tags and leave out the work itself', async () => {
  const related = await (await server.call('/api/projects/2/related', { as: 'chenhao' })).json();
  assert.ok(related.length > 0 && related.length <= 4);
  assert.ok(!related.some((p) => p.id === 2));
  assert.equal(related[0].id, 12);
  for (const p of related) assert.equal(p.status, 'approved');
});
