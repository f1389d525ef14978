import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import { startShell, temporaryHome } from './webdriver.js';

const home = await temporaryHome();
after(() => home.remove());

test('localStorage survives a restart in the per-user folder; sessionStorage starts empty', async () => {
  const first = await startShell({ env: home.env });
  try {
    await first.execute(`
      localStorage.setItem('e2e.persisted', 'http://club.example:8000');
      sessionStorage.setItem('e2e.run', 'first');`);
  } finally {
    await first.close();
  }
  assert.ok(existsSync(path.join(home.env.XDG_DATA_HOME, 'com.gearloom.windows')));

  const second = await startShell({ env: home.env });
  try {
    const stored = await second.execute(`
      return { local: localStorage.getItem('e2e.persisted'), session: sessionStorage.getItem('e2e.run') };`);
    assert.deepEqual(stored, { local: 'http://club.example:8000', session: null });
  } finally {
    await second.close();
  }
});

test('another per-user folder starts with an empty profile', async () => {
  const other = await temporaryHome();
  const shell = await startShell({ env: other.env });
  try {
    assert.equal(await shell.execute(`return localStorage.getItem('e2e.persisted');`), null);
  } finally {
    await shell.close();
    await other.remove();
  }
});
