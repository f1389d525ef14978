import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC',
  'base64',
);

function form(fields, files = []) {
  const data = new FormData();
  for (const [name, value] of Object.entries(fields)) data.append(name, value);
  for (const [name, content, fileName] of files) data.append(name, new Blob([content]), fileName);
  return data;
}

test('a new work arrives pending with its tags and one granule per kind that was sent', async () => {
  const res = await server.call('/api/projects', {
    as: 'zhaoxin',
    method: 'POST',
    form: form(
      {
        title: '全向轮足球机器人',
        track: 'RoboCup',
        year: '2026',
        intro: '三轮全向底盘与吸球装置。',
        tags: '全向轮,新手友好',
        granule_structure: '三轮 120° 布置',
        granule_pitfalls: '吸球电机发热',
      },
      [
        ['file_structure', '# 结构\n', '结构说明.md'],
        ['file_vision', PNG, '球门识别.png'],
      ],
    ),
  });
  assert.equal(res.status, 201);
  const work = await res.json();
  assert.equal(work.title, '全向轮足球机器人');
  assert.equal(work.status, 'pending');
  assert.equal(work.year, 2026);
  assert.equal(work.tech_category, null);
  assert.deepEqual(
    work.tags.map((t) => t.name),
    ['全向轮', '新手友好'],
  );

  const granules = await (
    await server.call(`/api/projects/${work.id}/granules`, { as: 'zhaoxin' })
  ).json();
  assert.equal(granules.unlocked, true);
  assert.deepEqual(
    granules.items.map((g) => [g.kind, g.note_text, g.file_name, g.file_size]),
    [
      ['structure', '三轮 120° 布置', '结构说明.md', Buffer.byteLength('# 结构\n')],
      ['vision', null, '球门识别.png', PNG.length],
      ['pitfalls', '吸球电机发热', null, null],
    ],
  );
  assert.equal((await server.call(`/api/projects/${work.id}`, { as: 'chenhao' })).status, 404);
});

test('an upload without a title, or with a year that is not four digits, is refused field by field', async () => {
  const res = await server.call('/api/projects', {
    as: 'zhaoxin',
    method: 'POST',
    form: form({ year: '26' }),
  });
  assert.equal(res.status, 422);
  const { detail } = await res.json();
  assert.deepEqual(
    detail.map((d) => d.loc.join('.')),
    ['body.title', 'body.year'],
  );
});

test('a 50 MiB attachment is accepted whole; a body beyond 64 MiB is refused with 413', async () => {
  const big = Buffer.alloc(50 * 1024 * 1024, 7);
  const accepted = await server.call('/api/projects', {
    as: 'zhaoxin',
    method: 'POST',
    form: form({ title: '大文件作品' }, [['file_bom', big, '整车模型.step']]),
  });
  assert.equal(accepted.status, 201);
  const { id } = await accepted.json();
  const granules = await (
    await server.call(`/api/projects/${id}/granules`, { as: 'admin' })
  ).json();
  assert.equal(granules.items[0].file_size, big.length);

  const refused = await server.call('/api/projects', {
    as: 'zhaoxin',
    method: 'POST',
    form: form({ title: '太大了' }, [['file_bom', Buffer.alloc(65 * 1024 * 1024), '过大.step']]),
  });
  assert.equal(refused.status, 413);
  assert.equal((await refused.json()).detail, '上传内容过大（上限 64 MB）');
});

test('a claim keeps its proof images, which the claimant and reviewers can fetch', async () => {
  const res = await server.call('/api/zongce/submissions', {
    as: 'sunjie',
    method: 'POST',
    form: form({ rule_id: '8', description: '主讲 ROS 入门', points_claimed: '1.5' }, [
      ['files', PNG, '海报.png'],
      ['files', Buffer.concat([PNG, Buffer.from([0])]), '现场.PNG'],
    ]),
  });
  assert.equal(res.status, 201);
  const claim = await res.json();
  assert.equal(claim.status, 'pending');
  assert.equal(claim.points_claimed, 1.5);
  assert.equal(claim.item_name, '社团技术分享会主讲');
  assert.deepEqual(
    claim.files.map((f) => f.file_name),
    ['海报.png', '现场.PNG'],
  );

  const path = `/api/zongce/submissions/${claim.id}/files/${claim.files[1].id}`;
  for (const as of ['sunjie', 'zhoumin']) {
    const image = await server.call(path, { as });
    assert.equal(image.status, 200);
    assert.equal(image.headers.get('content-type'), 'image/png');
    assert.equal(Buffer.from(await image.arrayBuffer()).length, PNG.length + 1);
  }
  assert.equal((await server.call(path, { as: 'chenhao' })).status, 404);

  const mine = await (await server.call('/api/zongce/submissions/mine', { as: 'sunjie' })).json();
  assert.equal(mine.items[0].id, claim.id);
});

test('claims need an active rule and one to six images', async () => {
  const cases = [
    [{ rule_id: '8' }, [], 400, '请至少上传 1 张证明材料图片'],
    [
      { rule_id: '8' },
      [['files', 'x', 'proof.pdf']],
      400,
      'proof.pdf（仅支持 png/jpg/jpeg/webp/bmp/gif）',
    ],
    [{ rule_id: '10' }, [['files', PNG, 'a.png']], 400, '该细则已停用，不能再申报'],
    [{ rule_id: '99' }, [['files', PNG, 'a.png']], 404, '细则不存在'],
  ];
  for (const [fields, files, status, detail] of cases) {
    const res = await server.post('/api/zongce/submissions', 'sunjie', form(fields, files));
    assert.equal(res.status, status, detail);
    assert.equal((await res.json()).detail, detail);
  }
});

test('each logo upload or removal gives a new logo_updated_at; the logo is served at logo_url', async () => {
  const upload = (fileName, as = 'admin') =>
    server.call('/api/settings/logo', {
      as,
      method: 'POST',
      form: form({}, [['file', PNG, fileName]]),
    });
  assert.equal((await upload('logo.png', 'chenhao')).status, 403);
  assert.equal((await upload('logo.svg')).status, 400);

  const first = await (await upload('logo.png')).json();
  assert.equal(first.logo_url, '/media/club-logo');
  const served = await fetch(
    `${server.url}${first.logo_url}?v=${encodeURIComponent(first.logo_updated_at)}`,
  );
  assert.equal(served.headers.get('content-type'), 'image/png');
  assert.deepEqual(Buffer.from(await served.arrayBuffer()), PNG);

  const second = await (await upload('logo.gif')).json();
  assert.notEqual(second.logo_updated_at, first.logo_updated_at);

  const removed = await (
    await server.call('/api/settings/logo', { as: 'admin', method: 'DELETE' })
  ).json();
  assert.equal(removed.logo_url, null);
  assert.notEqual(removed.logo_updated_at, second.logo_updated_at);
  assert.equal((await fetch(`${server.url}/media/club-logo`)).status, 404);
  assert.deepEqual(await (await server.call('/api/settings')).json(), removed);
});
