import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

const inbox = async (as) => (await server.call('/api/messages', { as })).json();

test('the inbox holds notices to all and to the member, with an unread count per member', async () => {
  const chen = await inbox('chenhao');
  assert.deepEqual(
    chen.items.map((m) => [m.id, m.is_read]),
    [
      [3, false],
      [1, true],
      [2, true],
      [4, true],
    ],
  );
  assert.equal(chen.unread, 1);
  assert.equal((await inbox('sunjie')).unread, 2);
  assert.equal(chen.items[3].sender_username, null);
});

test("marking a message read lowers only that member's count", async () => {
  assert.equal(
    (await server.call('/api/messages/1/read', { as: 'sunjie', method: 'POST' })).status,
    200,
  );
  assert.equal((await inbox('sunjie')).unread, 1);
  assert.equal((await inbox('zhaoxin')).items.find((m) => m.id === 1).is_read, false);
  const notMine = await server.call('/api/messages/3/read', { as: 'sunjie', method: 'POST' });
  assert.equal(notMine.status, 404);
});

test('an administrator sends to one member or to all and sees the sent list', async () => {
  const send = (json) => server.call('/api/messages', { as: 'admin', method: 'POST', json });
  assert.equal(
    (await send({ recipient_id: 6, title: ' 周会改期 ', body: '改到周四' })).status,
    201,
  );
  assert.equal(
    (await send({ recipient_id: null, title: '放假通知', body: '元旦停训三天' })).status,
    201,
  );
  assert.equal((await send({ recipient_id: 99, title: 't', body: 'b' })).status, 404);
  assert.equal((await send({ recipient_id: null, title: '   ', body: 'b' })).status, 422);
  assert.equal(
    (await server.post('/api/messages', 'chenhao', { title: 't', body: 'b' })).status,
    403,
  );

  assert.deepEqual(
    (await inbox('sunjie')).items.slice(0, 2).map((m) => m.title),
    ['放假通知', '周会改期'],
  );
  assert.ok(!(await inbox('chenhao')).items.some((m) => m.title === '周会改期'));
  const sent = await (await server.call('/api/messages/sent', { as: 'admin' })).json();
  assert.deepEqual(
    sent.slice(0, 2).map((m) => [m.title, m.recipient_id]),
    [
      ['放假通知', null],
      ['周会改期', 6],
    ],
  );
});
