// Shared by the devserver tests: a server in test mode on a free port and small request helpers.
import { request } from 'node:http';
import { startServer } from '../main.js';
import { testControls } from '../lib/testing/controls-client.js';

export async function startTestServer() {
  const server = await startServer({ port: 0, testMode: true });
  const controls = testControls(server.url);
  const tokens = new Map();

  async function tokenFor(username) {
    if (!tokens.has(username)) tokens.set(username, (await controls.sessionFor(username)).token);
    return tokens.get(username);
  }

  // fetch with the user's bearer token; `json` is sent as a JSON body, `form` as multipart.
  async function call(path, { as, method = 'GET', json, form } = {}) {
    const headers = {};
    if (as) headers.Authorization = `Bearer ${await tokenFor(as)}`;
    let body;
    if (json !== undefined) {
      headers['Content-Type'] = 'application/json';
      body = JSON.stringify(json);
    } else if (form) {
      body = form;
    }
    return fetch(`${server.url}${path}`, { method, headers, body });
  }

  // POST as a user: a FormData body goes as multipart, anything else as JSON.
  function post(path, as, body) {
    return call(path, {
      as,
      method: 'POST',
      ...(body instanceof FormData ? { form: body } : { json: body }),
    });
  }

  return {
    url: server.url,
    close: server.close,
    controls,
    tokenFor,
    call,
    post,
    reset: controls.reset,
  };
}

// A request with full control over headers (fetch will not send Origin or OPTIONS preflights as set).
export function rawRequest(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () =>
        resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }),
      );
    });
    req.on('error', reject);
    req.end();
  });
}
