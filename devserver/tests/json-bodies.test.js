import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

function postText(path, text) {
  return fetch(`${server.url}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: text,
  });
}

test('JSON bodies too deep or too large are refused with 400 and a text, and the server lives on', async () => {
  const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);
  const cases = [
    ['an array nested 200 000 deep', nested(200_000), 'JSON 嵌套过深'],
    [
      'a field holding an object nested 100 deep',
      `{"username":${'{"a":'.repeat(100)}1${'}'.repeat(100)}}`,
      'JSON 嵌套过深',
    ],
    [
      'a body above 1 MiB',
      JSON.stringify({ username: 'x'.repeat(1024 * 1024), password: 'p' }),
      'JSON 请求体过大',
    ],
  ];
  for (const [name, body, detail] of cases) {
    const res = await postText('/api/auth/login', body);
    assert.equal(res.status, 400, name);
    assert.deepEqual(await res.json(), { detail }, name);
  }
  const alive = await server.call('/api/auth/login', {
    method: 'POST',
    json: { username: 'chenhao', password: 'Member#2026' },
  });
  assert.equal(alive.status, 200);
});

test('brackets inside strings do not count as nesting; moderate nesting is still validated as usual', async () => {
  const bracketsInText = await postText(
    '/api/auth/login',
    JSON.stringify({ username: '['.repeat(500), password: '{'.repeat(500) }),
  );
  assert.equal(bracketsInText.status, 401);
  const shallow = await postText('/api/auth/login', JSON.stringify({ username: [[[['a']]]] }));
  assert.equal(shallow.status, 422);
  assert.ok(Array.isArray((await shallow.json()).detail));
});
