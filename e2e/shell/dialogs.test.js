import assert from 'node:assert/strict';
import path from 'node:path';
import { before, test } from 'node:test';
import { shellForFile, waitFor } from './webdriver.js';
import { pressKey, waitForWindow, windowsTitled } from './x11.js';

const app = shellForFile();
let mainWindow;

before(async () => {
  mainWindow = await waitForWindow('Gearloom');
});

async function closeWith(windowId, title, key) {
  await pressKey(windowId, key);
  await waitFor(async () => !(await windowsTitled(title)).includes(windowId), `${title} to close`);
}

test('alert returns while its native message box is still open', async () => {
  const returned = await app.shell.execute(
    `alert('作品已提交，等待管理员审核'); return 'returned';`,
  );
  assert.equal(returned, 'returned');
  const box = await waitForWindow('Gearloom', { except: [mainWindow] });
  await closeWith(box, 'Gearloom', 'Return');
});

test('3,000 alerts open one message box at a time, the newest waiting one next', async () => {
  const answered = await app.shell.execute(
    `for (let i = 1; i <= 3000; i++) alert('第 ' + i + ' 条');
     return await window.__GEARLOOM__.invoke('greet', { name: 'x' });`,
  );
  assert.match(answered, /x/, 'the bridge still answers');
  const boxes = async () => (await windowsTitled('Gearloom')).filter((id) => id !== mainWindow);
  const first = await waitForWindow('Gearloom', { except: [mainWindow] });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await boxes(), [first]);
  await closeWith(first, 'Gearloom', 'Return');
  const next = await waitForWindow('Gearloom', { except: [mainWindow, first] });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await boxes(), [next]);
  await closeWith(next, 'Gearloom', 'Return');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(await boxes(), [], 'no third box: only the newest message waited');
});

test('cancelling the save dialog answers null', async () => {
  await app.shell.execute(`
    window.e2eSave = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: '作品附件.zip' } });`);
  const dialog = await waitForWindow('Save As');
  await closeWith(dialog, 'Save As', 'Escape');
  assert.equal(await app.shell.execute('return await window.e2eSave;'), null);
});

test('accepting the save dialog answers the chosen path with the suggested name', async () => {
  await app.shell.execute(`
    window.e2eSave = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: 'report 2025.pdf' } });`);
  const dialog = await waitForWindow('Save As');
  await closeWith(dialog, 'Save As', 'Return');
  const chosen = await app.shell.execute('return await window.e2eSave;');
  assert.equal(path.basename(chosen), 'report 2025.pdf');
  assert.ok(path.isAbsolute(chosen), chosen);
});
