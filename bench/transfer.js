// 50 MiB (and 300 MB) through the real executable against the club-server double, beside curl from
// the same server over the same link: wall time and the peak memory growth of each of the app's
// processes; for downloads also the save dialog, answered by real keys, beside a bare GTK program's.
import { execFile } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { placeOf, wizardUpToSubmit } from '../e2e/shell/member-input.js';
import { pressKey, typeText } from '../e2e/shell/x11.js';
import { appProcesses, startPeakWatch } from './processes.js';

const run = promisify(execFile);
// The longest one in-page wait lasts; the driver gives a script 30 s.
const PAGE_WAIT_MS = 20_000;

// When the page first shows the text, by the page's clock (the machine's): an observer in the page
// waits for it, so nothing asks the page over and over while it works.
async function pageShows(app, text) {
  for (;;) {
    const at = await app.execute(
      `const [text, limit] = arguments;
      const shows = () => document.body.textContent.includes(text);
      if (shows()) return Date.now();
      return await new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (!shows()) return;
          observer.disconnect();
          resolve(Date.now());
        });
        observer.observe(document.body, { childList: true, subtree: true, characterData: true });
        setTimeout(() => {
          observer.disconnect();
          resolve(null);
        }, limit);
      });`,
      text,
      PAGE_WAIT_MS,
    );
    if (at !== null) return at;
  }
}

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
async function answerSaveDialog(windows, dialog, shown, target) {
  await pressKey(dialog, 'ctrl+a');
  await typeText(dialog, target);
  await sleep(Math.max(0, shown + DIALOG_ANSWER_MS - Date.now()));
  const closing = windows.gone(dialog);
  await pressKey(dialog, 'Return');
  const answered = Date.now();
  return { answered, closed: (await closing).at };
}

// One download through the detail view, counted from the click until the toast says the file is
// saved (the shell reports it once the last byte is on disk), the dialog included.
export async function downloadThroughApp(app, windows, file, target) {
  const watch = await startPeakWatch(await appProcesses());
  const button = await app.find(downloadButton(file.title));
  const showing = windows.shown('Save As');
  const clicked = Date.now();
  await app.click(button);
  const { id: dialog, at: shown } = await showing;
  const { answered, closed } = await answerSaveDialog(windows, dialog, shown, target);
  const saved = await pageShows(app, `已保存到：${target}`);
  const growth = await watch();
  const { size } = await stat(target);
  if (size !== file.size) throw new Error(`saved ${size} bytes of ${file.size}`);
  await rm(target);
  return { ms: saved - clicked, dialogMs: closed - shown, afterAnswerMs: saved - answered, growth };
}

// The same dialog in a bare GTK program, answered the same way: shown → closed.
export async function saveDialogOfPeer(helpers, windows, target) {
  const showing = windows.shown('Save As');
  const peer = run(path.join(helpers, 'bare_save_dialog'), [path.basename(target)]);
  const { id: dialog, at: shown } = await showing;
  const { closed } = await answerSaveDialog(windows, dialog, shown, target);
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

// One upload through the wizard of an app started as a member starts it, the attachment chosen in
// the native chooser by keys (so the shell sends it); timed from "确认提交" to the native notice of
// the home frame.
export async function uploadThroughApp(mainWindow, windows, attachment, title) {
  await wizardUpToSubmit(mainWindow, {
    title,
    intro: 'bench upload',
    kind: '机械结构',
    file: attachment,
  });
  const submit = await placeOf('push button', '确认提交');
  const watch = await startPeakWatch(await appProcesses());
  const showing = windows.shown('Gearloom');
  const at = [
    String(Math.round(submit.x + submit.width / 2)),
    String(Math.round(submit.y + submit.height / 2)),
  ];
  await run('xdotool', ['mousemove', '--sync', ...at]);
  const clicked = Date.now();
  await run('xdotool', ['click', '1']);
  const { id: notice, at: done } = await showing;
  const growth = await watch();
  const closing = windows.gone(notice);
  await pressKey(notice, 'Return');
  await closing;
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
    'intro=bench upload',
    '-F',
    `file_structure=@${attachment}`,
    `${server.url}/api/projects`,
  ]);
  return { ms: seconds * 1000 };
}
