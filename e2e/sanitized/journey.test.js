// The executable of the sanitizer build (GEARLOOM_BINARY) taken once through start, sign-in, a
// marked download saved through the native dialog, and sign-out. AddressSanitizer and
// UndefinedBehaviorSanitizer write any finding to a file of their own; none may appear.
//
// Leak detection is off for this run only: GTK, GLib's type system, fontconfig and WebKit keep
// allocations for the life of the process by design and free nothing at exit, so a leak report
// of the whole program would list theirs, not ours. The unit tests under the same sanitizers keep
// leak detection on.
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import {
  MEMBER,
  LOGIN_BUTTON,
  answerSaveDialog,
  appPerTest,
  byRole,
  byText,
  openWork,
  signIn,
} from '../shell/app-flows.js';

const reports = mkdtempSync(path.join(tmpdir(), 'gearloom-sanitizer-'));
const logPath = path.join(reports, 'report');
// The app inherits these through the web driver; the other programs are not instrumented.
process.env.ASAN_OPTIONS = `detect_leaks=0:abort_on_error=1:log_path=${logPath}`;
process.env.UBSAN_OPTIONS = `print_stacktrace=1:halt_on_error=1:log_path=${logPath}`;

const run = appPerTest();

test('start, sign-in, a download and sign-out', async () => {
  await signIn(run.app, MEMBER, { remember: true });
  await openWork(run.app, '步兵机器人视觉自瞄系统');
  await run.app.click(await run.app.waitForElement(byRole('tab', '算法代码', { prefix: true })));
  await run.app.click(await run.app.waitForElement(byRole('button', '下载（含水印）')));
  const target = path.join(run.home.folder, 'saved-armor_ekf.py');
  await answerSaveDialog(target);
  await run.app.waitForElement(byText(`已保存到：${target}`));
  assert.match(await readFile(target, 'utf8'), /【水印】本文件由 chenhao 于/);
  await run.app.click(await run.app.find(byRole('button', '退出登录')));
  await run.app.waitForElement(LOGIN_BUTTON);
});

// After the app has closed: a finding usually ends the program early, and its report says why.
after(async () => {
  const names = await readdir(reports);
  const found = await Promise.all(names.map((name) => readFile(path.join(reports, name), 'utf8')));
  await rm(reports, { recursive: true, force: true });
  assert.deepEqual(found, [], 'no sanitizer finding');
});
