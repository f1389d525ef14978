import { request } from 'node:http';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../main.js';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

test('a fault answers the next N matching requests, then the server answers normally', async () => {
  const added = await server.call('/__test__/faults', {
    method: 'POST',
    json: {
      path: '/api/settings',
      method: 'GET',
      count: 2,
      status: 502,
      body: '<html>bad gateway</html>',
      contentType: 'text/html',
    },
  });
  assert.equal(added.status, 201);
  for (let i = 0; i < 2; i += 1) {
    const res = await server.call('/api/settings');
    assert.equal(res.status, 502);
    assert.equal(res.headers.get('content-type'), 'text/html');
    assert.equal(await res.text(), '<html>bad gateway</html>');
  }
  assert.equal((await server.call('/api/settings')).status, 200);
});

test('faults can answer JSON or nothing, and leave other methods alone', async () => {
  const detail = [{ loc: ['body', 'title'], msg: 'x' }];
  await server.controls.injectFault({
    path: '/api/messages',
    method: 'POST',
    status: 422,
    body: { detail },
  });
  await server.controls.injectFault({ path: '/api/me', status: 204 });
  const inbox = await server.call('/api/messages', { as: 'chenhao' });
  assert.equal(inbox.status, 200);
  const send = await server.call('/api/messages', { as: 'admin', method: 'POST', json: {} });
  assert.equal(send.status, 422);
  assert.deepEqual((await send.json()).detail[0].loc, ['body', 'title']);
  const me = await server.call('/api/me', { as: 'chenhao' });
  assert.equal(me.status, 204);
  assert.equal(await me.text(), '');
});

test('a dropped connection reaches the client as a transport failure; a delay still answers', async () => {
  await server.controls.injectFault({ path: '/api/projects*', drop: true });
  await assert.rejects(server.call('/api/projects/2', { as: 'chenhao' }), TypeError);
  await server.controls.injectFault({ path: '/api/projects/2', delayMs: 50 });
  assert.equal((await server.call('/api/projects/2', { as: 'chenhao' })).status, 200);
});

test('a dripping answer sends its head at once and its body one byte at a time', async () => {
  await server.controls.injectFault({
    path: '/api/settings',
    status: 200,
    body: { club_name: 'G' },
    dripMs: 20,
  });
  const res = await server.call('/api/settings');
  assert.equal(res.status, 200);
  const reader = res.body.getReader();
  const pieces = [];
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    pieces.push(Buffer.from(read.value).toString());
  }
  assert.ok(pieces.length > 1, `${pieces.length} pieces`);
  assert.deepEqual(JSON.parse(pieces.join('')), { club_name: 'G' });

  await server.controls.injectFault({ path: '/api/me', dripMs: 10 });
  const me = await server.call('/api/me', { as: 'chenhao' });
  assert.equal((await me.json()).username, 'chenhao');
});

test('a cut answer promises its whole length and breaks off after its first bytes', async () => {
  await server.controls.injectFault({ path: '/api/settings', cutAfter: 5 });
  const res = await server.call('/api/settings');
  assert.equal(res.status, 200);
  assert.ok(Number(res.headers.get('content-length')) > 5);
  await assert.rejects(res.arrayBuffer());
});

test('an endless answer repeats its body for as long as the client reads', async () => {
  await server.controls.injectFault({
    path: '/api/settings',
    status: 200,
    body: 'ab',
    endless: true,
  });
  const res = await server.call('/api/settings');
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-length'), null);
  const reader = res.body.getReader();
  let text = '';
  while (text.length < 4 * 65536) text += Buffer.from((await reader.read()).value).toString();
  await reader.cancel();
  assert.match(text, /^(ab)+a?$/);
  assert.equal((await server.call('/api/settings')).status, 200, 'the server still answers');
});

test('a binary body is sent as given', async () => {
  const bytes = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x00, 0xff]);
  await server.controls.injectFault({
    path: '/media/logo.png',
    status: 200,
    bodyBase64: bytes.toString('base64'),
    contentType: 'image/png',
  });
  const res = await server.call('/media/logo.png');
  assert.equal(res.headers.get('content-type'), 'image/png');
  assert.deepEqual(Buffer.from(await res.arrayBuffer()), bytes);
});

test('an early answer comes before the request body is read, then the connection closes', async () => {
  await server.controls.injectFault({
    path: '/api/projects',
    method: 'POST',
    status: 401,
    early: true,
  });
  // Only 64 KiB of the 64 MiB announced go out: the request closes only because the server closes.
  const status = await new Promise((resolve, reject) => {
    const url = new URL('/api/projects', server.url);
    const req = request(url, { method: 'POST', headers: { 'Content-Length': String(64 << 20) } });
    req.on('error', reject);
    req.on('response', (res) => {
      res.resume();
      req.on('close', () => resolve(res.statusCode));
    });
    req.write(Buffer.alloc(65536));
  });
  assert.equal(status, 401);
});

test('reset restores the fixture state and clears pending faults', async () => {
  await server.call('/api/settings', {
    as: 'admin',
    method: 'PUT',
    json: { club_name: '改过的名字', theme_color: '#112233', welcome_text: '你好' },
  });
  await server.controls.injectFault({ path: '/api/settings', status: 500 });
  await server.reset();
  const settings = await (await server.call('/api/settings')).json();
  assert.equal(settings.club_name, 'Gearloom');
});

test('the request journal shows what a client sent', async () => {
  await server.call('/api/projects?q=PID&page=1&page_size=8', { as: 'chenhao' });
  const [entry] = await server.controls.requests('/api/projects');
  assert.equal(entry.url, '/api/projects?q=PID&page=1&page_size=8');
  assert.match(entry.headers.authorization, /^Bearer /);
  assert.equal(entry.status, 200);
});

test('outside test mode the controls do not exist', async () => {
  const plain = await startServer({ port: 0 });
  try {
    const controls = [
      ['POST', '/__test__/faults'],
      ['POST', '/__test__/reset'],
      ['POST', '/__test__/token'],
      ['GET', '/__test__/requests'],
    ];
    for (const [method, path] of controls) {
      const res = await fetch(`${plain.url}${path}`, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body:
          method === 'POST'
            ? JSON.stringify({ path: '/api/settings', status: 500, username: 'admin' })
            : undefined,
      });
      assert.equal(res.status, 404, path);
    }
    assert.equal((await fetch(`${plain.url}/api/settings`)).status, 200);
  } finally {
    await plain.close();
  }
});
