// 50 MiB (and 300 MB) through the real executable against the club-server double, beside curl from
// the same server over the same link: wall time and the peak memory growth of each of the app's
// processes; for downloads also the save dialog, answered by real keys, beside a bare GTK program's.
import { execFile } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { byLabel, byRole, byText } from '../e2e/shell/app-flows.js';
import { waitFor } from '../e2e/shell/webdriver.js';
import { pressKey, typeText, waitForWindow, windowsTitled } from '../e2e/shell/x11.js';
import { appProcesses, startPeakWatch } from './processes.js';

const run = promisify(execFile);
// Polls every few milliseconds, so the times are not rounded up to a slow polling step.
const POLL = { timeoutMs: 120000, intervalMs: 5 };
const soon = (check, what) => waitFor(check, what, POLL);
const newWindowTitled = (title, except = []) => waitForWindow(title, { except, ...POLL });

async function curlSeconds(args) {
  const { stdout } = await run('curl', ['-s', '-S', '-f', '-w', '%{time_total}', ...args]);
  return Number(stdout.trim().split('\n').pop());
}

const downloadButton = (title) =>
  `//*[contains(@class,'granule-item')][.//*[normalize-space(text())='${title}']]` +
  `//button[normalize-space(.)='下载（含水印）']`;

// The member answers the save dialog this long after it shows, in the app and in its peer.
export const DIALOG_ANSWER_MS = 2000;

// Answers a save dialog with real keys: the path typed at once, Enter pressed when the fixed delay
// has passed since it showed. Resolves with when Enter went and when the dialog was gone.
async function answerSaveDialog(dialog, shown, target) {
  await pressKey(dialog, 'ctrl+a');
  await typeText(dialog, target);
  await sleep(Math.max(0, shown + DIALOG_ANSWER_MS - Date.now()));
  await pressKey(dialog, 'Return');
  const answered = Date.now();
  await soon(async () => !(await windowsTitled('Save As')).includes(dialog), 'the dialog to close');
  return { answered, closed: Date.now() };
}

// One download through the detail view, counted from the click until the toast says the file is
// saved (the shell reports it once the last byte is on disk), the dialog included.
export async function downloadThroughApp(app, file, target) {
  const watch = await startPeakWatch(await appProcesses());
  const button = await app.find(downloadButton(file.title));
  const clicked = Date.now();
  await app.click(button);
  const dialog = await newWindowTitled('Save As');
  const shown = Date.now();
  const { answered, closed } = await answerSaveDialog(dialog, shown, target);
  await soon(
    async () => (await app.findAll(byText(`已保存到：${target}`))).length > 0,
    'the toast',
  );
  const saved = Date.now();
  const growth = await watch();
  const { size } = await stat(target);
  if (size !== file.size) throw new Error(`saved ${size} bytes of ${file.size}`);
  await rm(target);
  return { ms: saved - clicked, dialogMs: closed - shown, afterAnswerMs: saved - answered, growth };
}

// The same dialog in a bare GTK program, answered the same way: shown → closed.
export async function saveDialogOfPeer(helpers, target) {
  const peer = run(path.join(helpers, 'bare_save_dialog'), [path.basename(target)]);
  const dialog = await newWindowTitled('Save As');
  const shown = Date.now();
  const { closed } = await answerSaveDialog(dialog, shown, target);
  const { stdout } = await peer;
  if (stdout.trim() !== target) throw new Error(`the peer's dialog chose ${stdout.trim()}`);
  return closed - shown;
}

export async function downloadWithCurl(server, token, granuleId, target) {
  const seconds = await curlSeconds([
    '-o',
    target,
    '-H',
    `Authorization: Bearer ${token}`,
    `${server.url}/api/granules/${granuleId}/file`,
  ]);
  await rm(target);
  return { ms: seconds * 1000 };
}

export async function makeAttachment(folder, size) {
  const file = path.join(folder, 'bench-upload.bin');
  await writeFile(file, randomBytes(size));
  return file;
}

// One upload through the wizard; timed from "确认提交" to the native notice of the home frame.
export async function uploadThroughApp(app, mainWindow, attachment, title) {
  await app.click(await app.waitForElement(byRole('button', '+ 上传作品')));
  await app.type(await app.waitForElement(byLabel('作品名称')), title);
  await app.type(await app.find(byLabel('一句话简介')), '基准上传');
  await app.click(await app.find(byRole('button', '下一步')));
  await app.type(
    await app.waitForElement(byLabel('机械结构附件'), { displayed: false }),
    attachment,
  );
  await app.waitForElement(byText(`${path.basename(attachment)} · 50.0 MB`));
  await app.click(await app.find(byRole('button', '下一步')));
  const submit = await app.waitForElement(byRole('button', '确认提交'));
  const watch = await startPeakWatch(await appProcesses());
  const clicked = Date.now();
  await app.click(submit);
  const notice = await newWindowTitled('Gearloom', [mainWindow]);
  const done = Date.now();
  const growth = await watch();
  await pressKey(notice, 'Return');
  await soon(
    async () => !(await windowsTitled('Gearloom')).includes(notice),
    'the notice to close',
  );
  return { ms: done - clicked, growth };
}

export async function uploadWithCurl(server, token, attachment, title) {
  const seconds = await curlSeconds([
    '-o',
    '/dev/null',
    '-H',
    `Authorization: Bearer ${token}`,
    '-F',
    `title=${title}`,
    '-F',
    'intro=基准上传',
    '-F',
    `file_structure=@${attachment}`,
    `${server.url}/api/projects`,
  ]);
  return { ms: seconds * 1000 };
}
