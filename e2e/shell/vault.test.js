// The token vault through the real executable, once with a running Secret Service (GNOME Keyring
// on a session bus of this test's own) and once with no session bus at all, where the user-only
// token file takes the token. The token must survive a restart and never lie in the clear in the
// per-user folders while the Secret Service holds it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdir, readdir, readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startShell, temporaryHome } from './webdriver.js';

function startProcess(command, args, env) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    child,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

function run(command, args, env, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['pipe', 'ignore', 'inherit'] });
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`${command} exited with ${code}`)),
    );
    child.stdin.end(input);
  });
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

async function filesBelow(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

const invoke = (shell, command, args = {}) =>
  shell.execute('return window.__GEARLOOM__.invoke(arguments[0], arguments[1]);', command, args);

const variants = [
  {
    name: 'with the Secret Service',
    tokenInFile: false,
    async startServices(env) {
      const bus = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'], env);
      env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.child.stdout);
      // A fresh login keyring, unlocked with the password read from standard input; the daemon
      // leaves together with the bus.
      const keyring = ['--unlock', '--components=secrets', '--daemonize'];
      await run('gnome-keyring-daemon', keyring, env, randomUUID());
      return [bus];
    },
  },
  {
    name: 'without a session bus',
    tokenInFile: true,
    async startServices(env, folder) {
      env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${path.join(folder, 'no-bus')}`;
      return [];
    },
  },
];

for (const variant of variants) {
  describe(`token vault ${variant.name}`, () => {
    const token = `tok-${randomUUID()}`;
    let home;
    let env;
    let services = [];

    before(async () => {
      home = await temporaryHome();
      env = { ...process.env, ...home.env, XDG_RUNTIME_DIR: path.join(home.folder, 'runtime') };
      await mkdir(env.XDG_RUNTIME_DIR, { mode: 0o700 });
      services = await variant.startServices(env, home.folder);
    });

    after(async () => {
      for (const service of services.reverse()) await service.stop();
      await home.remove();
    });

    const tokenFile = () =>
      path.join(env.XDG_DATA_HOME, 'com.gearloom.windows', 'vault', 'token');

    test('a written token is read back after a restart, then removed', async () => {
      const first = await startShell({ env });
      try {
        assert.equal(await invoke(first, 'vault.read'), null);
        assert.equal(await invoke(first, 'vault.write', { token }), null);
      } finally {
        await first.close();
      }

      const files = await filesBelow(home.folder);
      if (variant.tokenInFile) {
        const mode = async (file) => (await stat(file)).mode & 0o777;
        assert.equal(await readFile(tokenFile(), 'utf8'), token);
        assert.equal(await mode(tokenFile()), 0o600);
        assert.equal(await mode(path.dirname(tokenFile())), 0o700);
      } else {
        assert.ok(!files.includes(tokenFile()), 'the Secret Service holds the token, not the file');
        for (const file of files) {
          const bytes = await readFile(file);
          assert.equal(bytes.includes(token), false, `${file} holds the token in the clear`);
        }
      }

      const second = await startShell({ env });
      try {
        assert.equal(await invoke(second, 'vault.read'), token);
        assert.equal(await invoke(second, 'vault.remove'), null);
        assert.equal(await invoke(second, 'vault.read'), null);
      } finally {
        await second.close();
      }
      assert.ok(!(await filesBelow(home.folder)).includes(tokenFile()));
    });
  });
}
