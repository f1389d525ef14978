import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startShell, temporaryHome, waitFor } from './webdriver.js';
import { pressKey, waitForWindow, windowsTitled } from './x11.js';

let home;
let shell;
let mainWindow;

before(async () => {
  home = await temporaryHome();
  shell = await startShell({ env: home.env });
  mainWindow = await waitForWindow('Gearloom');
});

after(async () => {
  await shell?.close();
  await home?.remove();
});

async function closeWith(windowId, title, key) {
  await pressKey(windowId, key);
  await waitFor(async () => !(await windowsTitled(title)).includes(windowId), `${title} to close`);
}

test('alert returns while its native message box is still open', async () => {
  const returned = await shell.execute(`alert('作品已提交，等待管理员审核'); return 'returned';`);
  assert.equal(returned, 'returned');
  const box = await waitForWindow('Gearloom', { except: [mainWindow] });
  await closeWith(box, 'Gearloom', 'Return');
});

test('cancelling the save dialog answers null', async () => {
  await shell.execute(`
    window.e2eSave = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: '作品附件.zip' } });`);
  const dialog = await waitForWindow('Save File');
  await closeWith(dialog, 'Save File', 'Escape');
  assert.equal(await shell.execute('return await window.e2eSave;'), null);
});

test('accepting the save dialog answers the chosen path with the suggested name', async () => {
  await shell.execute(`
    window.e2eSave = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: 'report 2025.pdf' } });`);
  const dialog = await waitForWindow('Save File');
  await closeWith(dialog, 'Save File', 'Return');
  const chosen = await shell.execute('return await window.e2eSave;');
  assert.equal(path.basename(chosen), 'report 2025.pdf');
  assert.ok(path.isAbsolute(chosen), chosen);
});
