// The token vault through the real executable, once with a running Secret Service (GNOME Keyring
// on a session bus of this test's own) and once with no session bus at all, where the user-only
// token file takes the token. The token must survive a restart and never lie in the clear in the
// per-user folders while the Secret Service holds it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdir, mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

const BINARY = new URL('../../build/gearloom', import.meta.url).pathname;

function startProcess(command, args, env) {
  const child = spawn(command, args, { env, stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    child,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

async function firstLine(stream) {
  let text = '';
  for await (const chunk of stream) {
    text += chunk;
    const end = text.indexOf('\n');
    if (end >= 0) return text.slice(0, end);
  }
  throw new Error('the stream ended before its first line');
}

function run(command, args, env, input = '') {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['pipe', 'ignore', 'inherit'] });
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`${command} exited with ${code}`)),
    );
    child.stdin.end(input);
  });
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Per-user folders of one run, all below one temporary folder.
async function userFolders() {
  const root = await mkdtemp(join(tmpdir(), 'gearloom-vault-e2e-'));
  const env = {
    ...process.env,
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_RUNTIME_DIR: join(root, 'runtime'),
  };
  for (const key of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'XDG_RUNTIME_DIR']) {
    await mkdir(env[key], { recursive: true, mode: 0o700 });
  }
  return { root, env };
}

async function filesBelow(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath ?? entry.path, entry.name));
}

// A WebDriver session on the real executable; `invoke` runs a bridge command from the page.
async function openApp(driverUrl) {
  const request = async (method, path, body) => {
    const response = await fetch(driverUrl + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  const { sessionId } = await request('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        browserName: 'gearloom',
        'webkitgtk:browserOptions': { binary: BINARY, args: ['--automation'] },
      },
    },
  });
  const session = `/session/${sessionId}`;
  return {
    async invoke(command, args = {}) {
      const answer = await request('POST', `${session}/execute/async`, {
        script: `const [command, args, done] = arguments;
          window.__GEARLOOM__.invoke(command, args).then(
            (value) => done({ value }),
            (error) => done({ error: String(error && error.message) }),
          );`,
        args: [command, args],
      });
      if ('error' in answer) throw new Error(answer.error);
      return answer.value;
    },
    close: () => request('DELETE', session),
  };
}

async function startDriver(env) {
  const port = await freePort();
  const driver = startProcess('WebKitWebDriver', [`--port=${port}`], env);
  const url = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt += 1) {
    try {
      await fetch(`${url}/status`);
      return { url, stop: driver.stop };
    } catch {
      await sleep(100);
    }
  }
  await driver.stop();
  throw new Error('WebKitWebDriver did not start');
}

const variants = [
  {
    name: 'with the Secret Service',
    tokenInFile: false,
    async services(env) {
      const bus = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'], env);
      env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.child.stdout);
      // A fresh login keyring, unlocked with a password read from standard input; the daemon
      // leaves with the bus.
      const keyring = ['--unlock', '--components=secrets', '--daemonize'];
      await run('gnome-keyring-daemon', keyring, env, randomUUID());
      return [bus];
    },
  },
  {
    name: 'without a session bus',
    tokenInFile: true,
    async services(env, root) {
      env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${join(root, 'no-bus')}`;
      return [];
    },
  },
];

for (const variant of variants) {
  describe(`token vault ${variant.name}`, () => {
    const token = `tok-${randomUUID()}`;
    let folders;
    let running = [];
    let driver;

    before(async () => {
      folders = await userFolders();
      running = await variant.services(folders.env, folders.root);
      driver = await startDriver(folders.env);
    });

    after(async () => {
      await driver?.stop();
      for (const process of running.reverse()) await process.stop();
      // The web view's helper processes may still be finishing their caches.
      await rm(folders.root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    });

    const tokenFile = () =>
      join(folders.env.XDG_DATA_HOME, 'com.gearloom.windows', 'vault', 'token');

    test('a written token is read back after a restart, then removed', async () => {
      const first = await openApp(driver.url);
      try {
        assert.equal(await first.invoke('vault.read'), null);
        assert.equal(await first.invoke('vault.write', { token }), null);
      } finally {
        await first.close();
      }

      const files = await filesBelow(folders.root);
      if (!variant.tokenInFile) {
        assert.ok(!files.includes(tokenFile()), 'the Secret Service holds the token, not the file');
        for (const file of files) {
          const bytes = await readFile(file);
          assert.equal(bytes.includes(token), false, `${file} holds the token in the clear`);
        }
      } else {
        const mode = (path) => stat(path).then((info) => info.mode & 0o777);
        assert.equal(await readFile(tokenFile(), 'utf8'), token);
        assert.equal(await mode(tokenFile()), 0o600);
        assert.equal(await mode(join(tokenFile(), '..')), 0o700);
      }

      const second = await openApp(driver.url);
      try {
        assert.equal(await second.invoke('vault.read'), token);
        assert.equal(await second.invoke('vault.remove'), null);
        assert.equal(await second.invoke('vault.read'), null);
      } finally {
        await second.close();
      }
      assert.ok(!(await filesBelow(folders.root)).includes(tokenFile()));
    });
  });
}
