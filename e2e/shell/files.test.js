// Files between the club server and the disk through the real executable: a marked download
// saved where the member chooses in the native save dialog, and a 50 MiB attachment going up
// through the upload wizard.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import {
  MEMBER,
  answerSaveDialog,
  appPerTest,
  byLabel,
  byRole,
  byText,
  openWork,
  signIn,
} from './app-flows.js';
import { pressKey, waitForWindow } from './x11.js';

// Each test gets a fresh server state and a fresh app process, so nobody is signed in.
const run = appPerTest();

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The member's unlocked work in the demo library and its attachment that the server marks.
const UNLOCKED = {
  work: '步兵机器人视觉自瞄系统',
  kindLabel: '算法代码',
  fileName: 'armor_ekf.py',
};

// The stamp of the marking line: who downloaded the file and when, in Beijing time.
const STAMP = new RegExp(
  `【水印】本文件由 ${MEMBER.username} 于 (\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})（北京时间）`,
);
// A moment as the stamp writes it, to the second; such texts sort in time order.
const beijingTime = (milliseconds) => {
  const shifted = new Date(milliseconds + 8 * 3600 * 1000).toISOString();
  return `${shifted.slice(0, 10)} ${shifted.slice(11, 19)}`;
};

async function grantedFile(token, workTitle, fileName) {
  const query = `/api/projects?q=${encodeURIComponent(workTitle)}`;
  const work = (await run.server.call(query, { token })).items.find((item) => item.title === workTitle);
  const granules = await run.server.call(`/api/projects/${work.id}/granules`, { token });
  assert.equal(granules.unlocked, true, `${workTitle} is unlocked for ${MEMBER.username}`);
  const granule = granules.items.find((item) => item.file_name === fileName);
  assert.ok(granule, `${workTitle} has ${fileName}`);
  return granule;
}

test('a marked download is saved through the native save dialog with the bytes the server serves', async () => {
  const token = await run.server.tokenOf(MEMBER);
  const granule = await grantedFile(token, UNLOCKED.work, UNLOCKED.fileName);
  const target = path.join(run.home.folder, `saved-${UNLOCKED.fileName}`);

  await signIn(run.app, MEMBER, { remember: false });
  await openWork(run.app, UNLOCKED.work);
  await run.app.click(await run.app.waitForElement(byRole('tab', UNLOCKED.kindLabel, { prefix: true })));
  const startedAt = Date.now();
  await run.app.click(await run.app.waitForElement(byRole('button', '下载（含水印）')));
  await answerSaveDialog(target);
  await run.app.waitForElement(byText(`已保存到：${target}`));
  const finishedAt = Date.now();

  const served = await run.server.fetchAs(token, `/api/granules/${granule.id}/file`);
  assert.equal(served.status, 200);
  const saved = await readFile(target, 'utf8');
  const [, stamp] = saved.match(STAMP) ?? [];
  assert.ok(stamp, `the saved file carries the member's mark:\n${saved}`);
  const during = stamp >= beijingTime(startedAt) && stamp <= beijingTime(finishedAt);
  assert.ok(during, `marked at ${stamp}, not during the download`);
  // Everything but the time of the mark is the server's byte for byte.
  const unstamped = (text) => text.replace(STAMP, '【水印】本文件由 {user} 于 {time}（北京时间）');
  assert.equal(unstamped(saved), unstamped(await served.text()));
});

test('a 50 MiB attachment goes up through the wizard and the server keeps the same bytes', async () => {
  const title = '全尺寸底盘三维模型';
  const attachment = path.join(run.home.folder, 'chassis-model.bin');
  const bytes = randomBytes(50 * 1024 * 1024);
  await writeFile(attachment, bytes);

  await signIn(run.app, MEMBER, { remember: false });
  await run.app.click(await run.app.waitForElement(byRole('button', '+ 上传作品')));
  await run.app.type(await run.app.waitForElement(byLabel('作品名称')), title);
  await run.app.type(await run.app.find(byLabel('一句话简介')), '底盘整体装配体，含悬挂与轮组');
  await run.app.click(await run.app.find(byRole('button', '下一步')));
  // The picker is hidden behind "+ 选择附件"; WebDriver hands the path to the input itself.
  const picker = await run.app.waitForElement(byLabel('机械结构附件'), { displayed: false });
  await run.app.type(picker, attachment);
  await run.app.waitForElement(byText(`${path.basename(attachment)} · 50.0 MB`));
  await run.app.click(await run.app.find(byRole('button', '下一步')));
  await run.app.click(await run.app.waitForElement(byRole('button', '确认提交')));

  // The home frame confirms with a native message box once the server has the work.
  const messageBox = await waitForWindow('Gearloom', { except: [run.mainWindow], timeoutMs: 60000 });
  await pressKey(messageBox, 'Return');

  const token = await run.server.tokenOf(MEMBER);
  const mine = await run.server.call('/api/projects/mine', { token });
  const work = mine.items.find((item) => item.title === title);
  assert.ok(work, `${title} is among the member's works`);
  const { items } = await run.server.call(`/api/projects/${work.id}/granules`, { token });
  assert.deepEqual(
    items.map(({ kind, file_name, file_size }) => ({ kind, file_name, file_size })),
    [{ kind: 'structure', file_name: path.basename(attachment), file_size: bytes.length }],
  );
  const served = await run.server.fetchAs(token, `/api/granules/${items[0].id}/file`);
  assert.equal(served.status, 200);
  assert.equal(sha256(Buffer.from(await served.arrayBuffer())), sha256(bytes));
});
