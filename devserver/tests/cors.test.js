import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startTestServer, rawRequest } from './support.js';

let server;
before(async () => {
  server = await startTestServer();
});
after(() => server.close());

const ALLOWED = [
  'gearloom://localhost',
  'http://localhost:1420',
  'http://127.0.0.1:5173',
  'http://localhost',
];
const REFUSED = [
  'https://evil.example',
  'gearloom://other',
  'http://localhost.evil.example',
  'null',
];

test('preflights from the shell and local development origins allow the client methods and headers', async () => {
  for (const origin of ALLOWED) {
    for (const method of ['GET', 'POST', 'PUT', 'DELETE']) {
      const res = await rawRequest(`${server.url}/api/settings`, {
        method: 'OPTIONS',
        headers: {
          Origin: origin,
          'Access-Control-Request-Method': method,
          'Access-Control-Request-Headers': 'authorization,content-type',
        },
      });
      assert.equal(res.status, 204, `${origin} ${method}`);
      assert.equal(res.headers['access-control-allow-origin'], origin);
      assert.match(res.headers['access-control-allow-methods'], new RegExp(`\\b${method}\\b`));
      assert.deepEqual(
        res.headers['access-control-allow-headers'].toLowerCase().split(/,\s*/).sort(),
        ['authorization', 'content-type'],
      );
      assert.equal(res.headers['access-control-allow-credentials'], undefined);
    }
  }
});

test('answers, error answers included, name the origin and expose Content-Disposition', async () => {
  const token = await server.tokenFor('chenhao');
  const answers = [
    ['/api/settings', {}, 200],
    ['/api/me', {}, 401],
    ['/api/download-logs', { Authorization: `Bearer ${token}` }, 403],
    ['/api/nothing-here', {}, 404],
    ['/api/granules/9/file', { Authorization: `Bearer ${token}` }, 200],
  ];
  for (const [path, headers, status] of answers) {
    const res = await rawRequest(`${server.url}${path}`, {
      headers: { ...headers, Origin: 'gearloom://localhost' },
    });
    assert.equal(res.status, status, path);
    assert.equal(res.headers['access-control-allow-origin'], 'gearloom://localhost', path);
    assert.equal(res.headers['access-control-expose-headers'], 'Content-Disposition', path);
  }
});

test('other origins get no cross-origin grant', async () => {
  for (const origin of REFUSED) {
    const preflight = await rawRequest(`${server.url}/api/settings`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'GET' },
    });
    assert.equal(preflight.headers['access-control-allow-origin'], undefined, origin);
    assert.notEqual(preflight.status, 204, origin);
    const plain = await rawRequest(`${server.url}/api/settings`, { headers: { Origin: origin } });
    assert.equal(plain.headers['access-control-allow-origin'], undefined, origin);
  }
});
