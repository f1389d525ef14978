// The token vault through the real executable, once with a running Secret Service (GNOME Keyring
// on a session bus of this test's own) and once with no session bus at all, where the user-only
// token file takes the token. The token must survive a restart and never lie in the clear in the
// per-user folders while the Secret Service holds it.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { lockKeyring, rememberedTokenItems, startSecretService } from './secret-service.js';
import { filesHolding, startShell, temporaryHome, waitFor } from './webdriver.js';

const invoke = (shell, command, args = {}) =>
  shell.execute('return window.__GEARLOOM__.invoke(arguments[0], arguments[1]);', command, args);

const variants = [
  {
    name: 'with the Secret Service',
    tokenInFile: false,
    startServices: (home) => startSecretService(home),
  },
  {
    name: 'without a session bus',
    tokenInFile: true,
    async startServices(home) {
      const env = { ...process.env, ...home.env };
      env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${path.join(home.folder, 'no-bus')}`;
      return { env, stop: async () => {} };
    },
  },
];

for (const variant of variants) {
  describe(`token vault ${variant.name}`, () => {
    const token = `tok-${randomUUID()}`;
    let home;
    let env;
    let services;

    before(async () => {
      home = await temporaryHome();
      services = await variant.startServices(home);
      env = services.env;
    });

    after(async () => {
      await services.stop();
      await home.remove();
    });

    const tokenFile = () => path.join(env.XDG_DATA_HOME, 'com.gearloom.windows', 'vault', 'token');

    test('a written token is read back after a restart, then removed', async () => {
      const first = await startShell({ env });
      try {
        assert.equal(await invoke(first, 'vault.read'), null);
        assert.equal(await invoke(first, 'vault.write', { token }), true);
      } finally {
        await first.close();
      }

      if (variant.tokenInFile) {
        const mode = async (file) => (await stat(file)).mode & 0o777;
        // The copy carries the time it was written, so that of two copies the newer wins.
        assert.match(await readFile(tokenFile(), 'utf8'), new RegExp(`^stamp=\\d+\ntoken=${token}$`));
        assert.equal(await mode(tokenFile()), 0o600);
        assert.equal(await mode(path.dirname(tokenFile())), 0o700);
      } else {
        assert.deepEqual(await filesHolding(home.folder, token), [], 'no file holds the token');
      }

      const second = await startShell({ env });
      try {
        assert.equal(await invoke(second, 'vault.read'), token);
        assert.equal(await invoke(second, 'vault.remove'), null);
        assert.equal(await invoke(second, 'vault.read'), null);
      } finally {
        await second.close();
      }
      await assert.rejects(stat(tokenFile()), { code: 'ENOENT' });
    });
  });
}

describe('token vault with a keyring locked', () => {
  const password = randomUUID();
  let home;
  let services;

  before(async () => {
    home = await temporaryHome();
    services = await startSecretService(home, password);
  });

  after(async () => {
    await services.stop();
    await home.remove();
  });

  // The desktop unlocks the keyring at the next login: here a new bus opens the same keyring.
  async function unlockByRestarting() {
    await services.stop();
    services = await startSecretService(home, password);
  }

  const outcome = (shell, command, args = {}) =>
    shell.execute(
      `return window.__GEARLOOM__.invoke(arguments[0], arguments[1])
         .then((value) => ({ value }), (error) => ({ error: error.message }));`,
      command,
      args,
    );

  test('a sign-out fails while it is locked, and once unlocked the next start finds no token', async () => {
    const first = await startShell({ env: services.env });
    try {
      assert.equal(await invoke(first, 'vault.write', { token: 'tok-before-lock' }), true);
      await lockKeyring(services.env);
      const removal = await outcome(first, 'vault.remove');
      assert.match(removal.error ?? '', /locked/);
      assert.equal(await invoke(first, 'vault.read'), null);
    } finally {
      await first.close();
    }

    await unlockByRestarting();
    assert.equal(await rememberedTokenItems(services.env), 1, 'the locked copy outlived the run');
    const second = await startShell({ env: services.env });
    try {
      assert.equal(await invoke(second, 'vault.read'), null);
    } finally {
      await second.close();
    }
    assert.equal(await rememberedTokenItems(services.env), 0, 'the next start cleared it');
  });

  test('a sign-in while it is locked writes no token to disk, and the older locked copy is never read back', async () => {
    const first = await startShell({ env: services.env });
    try {
      assert.equal(await invoke(first, 'vault.write', { token: 'tok-old' }), true);
      await lockKeyring(services.env);
      assert.deepEqual(await outcome(first, 'vault.write', { token: 'tok-new' }), { value: false });
    } finally {
      await first.close();
    }
    assert.deepEqual(await filesHolding(home.folder, 'tok-new'), [], 'no file holds the new token');
    assert.deepEqual(await filesHolding(home.folder, 'tok-old'), [], 'nor the old one');

    await unlockByRestarting();
    const second = await startShell({ env: services.env });
    try {
      assert.equal(await invoke(second, 'vault.read'), null);
    } finally {
      await second.close();
    }
    assert.equal(await rememberedTokenItems(services.env), 0, 'the next start cleared it');
  });
});

describe('token vault once a Secret Service appears', () => {
  let home;
  let services;

  before(async () => {
    home = await temporaryHome();
  });

  after(async () => {
    await services?.stop();
    await home.remove();
  });

  test('the file copy kept without one moves into the keyring at the next start and is deleted', async () => {
    const env = { ...process.env, ...home.env };
    env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${path.join(home.folder, 'no-bus')}`;
    const first = await startShell({ env });
    try {
      assert.equal(await invoke(first, 'vault.write', { token: 'tok-moving' }), true);
    } finally {
      await first.close();
    }
    const tokenFile = path.join(env.XDG_DATA_HOME, 'com.gearloom.windows', 'vault', 'token');
    assert.match(await readFile(tokenFile, 'utf8'), /\ntoken=tok-moving$/);

    services = await startSecretService(home);
    const second = await startShell({ env: services.env });
    try {
      await waitFor(async () => (await rememberedTokenItems(services.env)) === 1, 'the keyring copy');
      await waitFor(() => stat(tokenFile).then(() => false, () => true), 'the file to go');
      assert.equal(await invoke(second, 'vault.read'), 'tok-moving');
    } finally {
      await second.close();
    }
    assert.deepEqual(await filesHolding(home.folder, 'tok-moving'), []);
  });
});
