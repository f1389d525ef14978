// The web process of the real executable crashing under a signed-in window: the packaged page
// comes back with the session, and crashing again and again ends the program with a message.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { test } from 'node:test';
import { MEMBER, appPerTest, signIn } from './app-flows.js';
import { waitFor } from './webdriver.js';
import { pressKey, waitForWindow } from './x11.js';

const fixture = appPerTest();

// The processes whose parent is `pid`, with their names.
async function childrenOf(pid) {
  const children = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const nameEnd = stat.lastIndexOf(')');
      const parent = Number(stat.slice(nameEnd + 2).split(' ')[1]);
      if (parent === pid) {
        children.push({ pid: Number(entry), name: stat.slice(stat.indexOf('(') + 1, nameEnd) });
      }
    } catch {
      // The process ended while the list was read.
    }
  }
  return children;
}

async function appProcess(app) {
  const [found] = (await childrenOf(app.driver.pid)).filter(({ name }) => name === 'gearloom');
  assert.ok(found, 'the gearloom process under the driver');
  return found.pid;
}

// The pid of the app's WebKit web process (the kernel cuts names at 15 characters).
async function webProcessOf(appPid) {
  const [found] = (await childrenOf(appPid)).filter(({ name }) =>
    'WebKitWebProcess'.startsWith(name),
  );
  return found?.pid;
}

async function crashWebProcess(appPid) {
  const crashed = await waitFor(() => webProcessOf(appPid), 'the web process');
  process.kill(crashed, 'SIGKILL');
  return waitFor(async () => {
    const next = await webProcessOf(appPid);
    return next !== crashed && next;
  }, 'a new web process');
}

// WebDriver loses the page with its web process, so what the page does after the crash is read
// from the club server: the reloaded page asks who is signed in, with the member's token.
async function waitForSessionCheck(server, token) {
  const checks = await waitFor(async () => {
    const asked = (await server.call('/__test__/requests?path=/api/me')).filter(
      ({ method }) => method === 'GET',
    );
    return asked.length > 0 && asked;
  }, 'the reloaded page asking who is signed in');
  for (const check of checks) assert.equal(check.headers.authorization, `Bearer ${token}`);
  await server.call('/__test__/requests', { method: 'DELETE' });
}

async function signInForThisRun(app, server) {
  await signIn(app, MEMBER, { remember: false });
  const token = await app.execute("return sessionStorage.getItem('glm.token');");
  assert.ok(token, 'the session of this run');
  await server.call('/__test__/requests', { method: 'DELETE' });
  return token;
}

test('a crashed web process reloads the packaged page, and the member is still signed in', async () => {
  const { app, server } = fixture;
  const token = await signInForThisRun(app, server);
  await crashWebProcess(await appProcess(app));
  await waitForSessionCheck(server, token);
});

test('a third crash within a minute ends the program with a message', async () => {
  const { app, server, mainWindow } = fixture;
  const token = await signInForThisRun(app, server);
  const appPid = await appProcess(app);
  for (let crash = 1; crash <= 2; crash += 1) {
    await crashWebProcess(appPid);
    await waitForSessionCheck(server, token);
  }
  process.kill(await webProcessOf(appPid), 'SIGKILL');

  const message = await waitForWindow('Gearloom', { except: [mainWindow] });
  assert.ok(await processExists(appPid), 'the program waits for the message to be read');
  await pressKey(message, 'Return');
  await waitFor(async () => !(await processExists(appPid)), 'the program to end');
});

async function processExists(pid) {
  try {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
    // A zombie has ended; it only waits for its parent.
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
  } catch {
    return false;
  }
}
