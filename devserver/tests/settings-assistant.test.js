import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

test('settings are read without sign-in and saved by administrators with checked values', async () => {
  const put = (json) => server.call('/api/settings', { as: 'admin', method: 'PUT', json });
  assert.equal(
    (await put({ club_name: '', theme_color: '#123456', welcome_text: '' })).status,
    422,
  );
  assert.equal(
    (await put({ club_name: '星火', theme_color: 'blue', welcome_text: '' })).status,
    422,
  );
  assert.equal(
    (await put({ club_name: ' 星火机器人社 ', theme_color: '#1a73e8', welcome_text: '传承' }))
      .status,
    200,
  );
  assert.deepEqual(await (await fetch(`${server.url}/api/settings`)).json(), {
    club_name: '星火机器人社',
    theme_color: '#1a73e8',
    welcome_text: '传承',
    logo_url: null,
    logo_updated_at: null,
  });
});

test('the assistant names the works that match the question, best first, with reasons', async () => {
  const res = await server.call('/api/ai/chat', {
    as: 'chenhao',
    method: 'POST',
    json: { message: '装甲板识别怎么做？卡尔曼滤波有参考吗' },
  });
  const { reply, references } = await res.json();
  assert.equal(references[0].id, 2);
  assert.equal(references[0].award_level, '一等奖');
  assert.match(references[0].reason, /装甲板识别/);
  assert.match(reply, /《步兵机器人视觉自瞄系统》/);
  assert.ok(reply.includes('\n'));
  for (const ref of references)
    assert.deepEqual(Object.keys(ref), ['id', 'title', 'award_level', 'reason']);
});

test('a question with nothing in the library gets an answer without references', async () => {
  const res = await server.call('/api/ai/chat', {
    as: 'chenhao',
    method: 'POST',
    json: { message: '今天食堂吃什么' },
  });
  const { reply, references } = await res.json();
  assert.deepEqual(references, []);
  assert.match(reply, /没有找到/);
  const blank = await server.call('/api/ai/chat', {
    as: 'chenhao',
    method: 'POST',
    json: { message: '  ' },
  });
  assert.equal(blank.status, 422);
});

test('pending works never feed the assistant', async () => {
  const res = await server.call('/api/ai/chat', {
    as: 'admin',
    method: 'POST',
    json: { message: 'AprilTag 无人机降落' },
  });
  const { references } = await res.json();
  assert.ok(!references.some((r) => r.id === 13));
});
