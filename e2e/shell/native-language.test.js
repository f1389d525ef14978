// The native parts of the window under a Chinese locale, as a member in China runs it: the save
// dialog speaks Chinese, and typing repaints the field when no input-method server runs.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';
import { byLabel } from './app-flows.js';
import { startShell, temporaryHome, waitFor } from './webdriver.js';
import { geometry, pressKey, typeText, waitForWindow, windowsTitled } from './x11.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

let locales;
let home;
let app;
let mainWindow;

before(async () => {
  // Debian images ship no Chinese locale: one of the test's own, found through LOCPATH.
  locales = await mkdtemp(path.join(tmpdir(), 'gearloom-locales-'));
  await run('localedef', ['-i', 'zh_CN', '-f', 'UTF-8', path.join(locales, 'zh_CN.UTF-8')]);
  home = await temporaryHome();
  const env = { ...home.env, LOCPATH: locales, LANG: 'zh_CN.UTF-8', LC_ALL: 'zh_CN.UTF-8' };
  // No input-method server named and no input method chosen: the case GTK sends to XIM.
  for (const name of ['XMODIFIERS', 'GTK_IM_MODULE', 'LANGUAGE']) env[name] = '';
  app = await startShell({ env });
  mainWindow = await waitForWindow('Gearloom');
});

after(async () => {
  await app?.close();
  await home?.remove();
  if (locales) await rm(locales, { recursive: true, force: true });
});

test('the save dialog has its title and buttons in Chinese', async () => {
  await app.execute(`
    window.e2eSave = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: '作品附件.zip' } });`);
  const dialog = await waitForWindow('另存为');
  const buttons = await waitFor(async () => {
    const { stdout } = await run('/usr/bin/python3', [path.join(here, 'accessible-buttons.py'), '另存为']);
    const names = JSON.parse(stdout);
    return names.length > 0 && names;
  }, 'the save dialog on the accessibility bus');
  assert.ok(buttons.some((name) => name.startsWith('保存')), JSON.stringify(buttons));
  assert.ok(buttons.some((name) => name.startsWith('取消')), JSON.stringify(buttons));
  assert.ok(!buttons.some((name) => /^(_?Save|_?Cancel)$/.test(name)), JSON.stringify(buttons));
  await pressKey(dialog, 'Escape');
  await waitFor(async () => !(await windowsTitled('另存为')).includes(dialog), 'the dialog to close');
  assert.equal(await app.execute('return await window.e2eSave;'), null);
});

// The field's pixels as the X server shows them, which is what the member sees.
async function fieldPixels(rect) {
  const { width } = await geometry(mainWindow);
  const { stdout } = await run('import-im6.q16', ['-window', mainWindow, '-depth', '8', 'rgb:-'], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  });
  const rows = [];
  for (let y = rect.y; y < rect.y + rect.height; y++) {
    const start = (y * width + rect.x) * 3;
    rows.push(stdout.subarray(start, start + rect.width * 3));
  }
  return Buffer.concat(rows);
}

test('typing into a field repaints it after every key without an input-method server', async () => {
  const field = await app.waitForElement(byLabel('用户名'));
  // Only the typed text may change the field's pixels, not a blinking caret.
  await app.execute(`
    const style = document.createElement('style');
    style.textContent = '* { caret-color: transparent !important; }';
    document.head.append(style);`);
  await app.click(field);
  const rect = await app.rect(field);
  let shown = await fieldPixels(rect);
  let typed = '';
  for (const key of ['a', 'b', 'c']) {
    await typeText(mainWindow, key);
    typed += key;
    const before = shown;
    shown = await waitFor(async () => {
      const now = await fieldPixels(rect);
      return !now.equals(before) && now;
    }, `the field to show "${typed}"`, { timeoutMs: 5000 });
  }
  assert.equal(await app.execute('return document.activeElement.value;'), 'abc');
});
