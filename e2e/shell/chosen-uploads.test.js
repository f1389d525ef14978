// Uploads through the real executable with the files chosen as a member chooses them: in the native
// file chooser, answered by keys. WebDriver cannot be used once signed in: the web view answers
// a file input itself for a page under automation and never shows the chooser. So WebDriver only
// signs in with "记住登录态"; the app then starts again as a member starts it, and the test works
// its screens through what a screen reader finds (AT-SPI) and real clicks and keys.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import {
  ADMIN,
  MEMBER,
  byLabel,
  byRole,
  signIn,
  startApp,
  startClubServer,
} from './app-flows.js';
import { paddedPng } from './png.js';
import { startSecretService } from './secret-service.js';
import { GEARLOOM_BINARY, temporaryHome, waitFor } from './webdriver.js';
import { pressKey, typeText, waitForWindow, windowsTitled } from './x11.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// More than one piece of every stage the body passes through on its way to the server.
const ATTACHMENT_BYTES = 3 * 1024 * 1024 + 12345;

const fixture = {};
before(async () => {
  fixture.server = await startClubServer();
});
after(() => fixture.server?.close());
beforeEach(async () => {
  await fixture.server.call('/__test__/reset', { method: 'POST' });
  fixture.home = await temporaryHome();
  fixture.desktop = await startSecretService(fixture.home);
});
afterEach(async () => {
  fixture.app?.kill();
  await fixture.exited;
  fixture.app = undefined;
  await fixture.desktop?.stop();
  await fixture.home?.remove();
});

// Signs `account` in with "记住登录态" under WebDriver, then starts the app again without it; the
// new start finds the remembered sign-in. Answers the main window.
async function signedInApp(account) {
  const driven = await startApp(fixture.home, fixture.server, fixture.desktop.env);
  try {
    await signIn(driven, account, { remember: true });
  } finally {
    await driven.close();
  }
  fixture.app = spawn(GEARLOOM_BINARY, [], {
    env: { ...process.env, ...fixture.desktop.env },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  fixture.exited = new Promise((resolve) => fixture.app.once('exit', resolve));
  const window = await waitForWindow('Gearloom');
  await placeOf('page tab', '作品库');
  return window;
}

// Where the element of `role` named `name` in the window titled `title` shows on screen, once it
// does (and takes input, when `enabled`).
function placeOf(role, name, { title = 'Gearloom', enabled = false } = {}) {
  const script = path.join(here, 'accessible-place.py');
  const args = [script, title, role, name, ...(enabled ? ['enabled'] : [])];
  return waitFor(
    async () => JSON.parse((await run('/usr/bin/python3', args)).stdout),
    `a showing ${role} named ${name} in ${title}`,
  );
}

async function click(role, name) {
  const { x, y, width, height } = await placeOf(role, name);
  const at = [String(Math.round(x + width / 2)), String(Math.round(y + height / 2))];
  await run('xdotool', ['mousemove', '--sync', ...at, 'click', '1']);
}

async function fillIn(window, role, name, text) {
  await click(role, name);
  await typeText(window, text);
}

// Answers the native file chooser with `file` typed into its location field.
async function chooseInChooser(file) {
  const chooser = await waitForWindow('Open');
  await pressKey(chooser, 'ctrl+l');
  await typeText(chooser, file);
  // The chooser takes the typed name once it has looked it up, which its button shows.
  await placeOf('push button', 'Open', { title: 'Open', enabled: true });
  await pressKey(chooser, 'Return');
  await waitFor(async () => !(await windowsTitled('Open')).includes(chooser), 'the chooser to close');
}

// The shell frames its forms with a boundary of its own; the web view's differs.
async function sentThroughShell(route) {
  const journal = await fixture.server.call(`/__test__/requests?path=${route}`);
  const posts = journal.filter((entry) => entry.method === 'POST');
  assert.equal(posts.length, 1);
  const [sent] = posts;
  assert.match(sent.headers['content-type'], /^multipart\/form-data; boundary=----GearloomFormBoundary/);
  return sent;
}

async function answerNotice(mainWindow) {
  const notice = await waitForWindow('Gearloom', { except: [mainWindow], timeoutMs: 60000 });
  await pressKey(notice, 'Return');
}

test('an attachment chosen in the native chooser goes up through the wizard byte for byte', async () => {
  const window = await signedInApp(MEMBER);
  const attachment = path.join(fixture.home.folder, 'chassis-model.bin');
  const bytes = randomBytes(ATTACHMENT_BYTES);
  await writeFile(attachment, bytes);
  const title = 'Chassis model chosen natively';

  await click('push button', '+ 上传作品');
  await fillIn(window, 'entry', '作品名称', title);
  await fillIn(window, 'entry', '一句话简介', 'chassis assembly');
  await click('push button', '下一步');
  await click('push button', '+ 选择附件：机械结构');
  await chooseInChooser(attachment);
  await click('push button', '下一步');
  await click('push button', '确认提交');
  await answerNotice(window);

  const sent = await sentThroughShell('/api/projects');
  // The parts in the form's order; the year has its default.
  assert.deepEqual(
    sent.body.parts.map(({ name, filename, size }) => [name, filename, size]),
    [
      ['title', null, title.length],
      ['year', null, 4],
      ['intro', null, 'chassis assembly'.length],
      ['file_structure', path.basename(attachment), bytes.length],
    ],
  );
  const token = await fixture.server.tokenOf(MEMBER);
  const mine = await fixture.server.call('/api/projects/mine', { token });
  const work = mine.items.find((item) => item.title === title);
  assert.ok(work, `${title} is among the member's works`);
  const { items } = await fixture.server.call(`/api/projects/${work.id}/granules`, { token });
  assert.deepEqual(
    items.map(({ kind, file_name, file_size }) => ({ kind, file_name, file_size })),
    [{ kind: 'structure', file_name: path.basename(attachment), file_size: bytes.length }],
  );
  const served = await fixture.server.fetchAs(token, `/api/granules/${items[0].id}/file`);
  assert.equal(sha256(Buffer.from(await served.arrayBuffer())), sha256(bytes));
});

test('proof images chosen in the native chooser go up with a points claim byte for byte', async () => {
  const window = await signedInApp(MEMBER);
  const proof = path.join(fixture.home.folder, 'award-certificate.png');
  const bytes = paddedPng(ATTACHMENT_BYTES);
  await writeFile(proof, bytes);

  await click('page tab', '综测');
  await click('page tab', '申报');
  // The rule list is a closed select: focused, the arrow key picks the first rule.
  await click('combo box', '细则条目');
  await pressKey(window, 'Escape');
  await pressKey(window, 'Down');
  await fillIn(window, 'entry', '补充说明（选填）', 'provincial award');
  await click('push button', '证明材料图片（必填，1~6 张，单张 ≤10MB）');
  await chooseInChooser(proof);
  await placeOf('push button', `移除 ${path.basename(proof)}`);
  await click('push button', '提交申报');

  const token = await fixture.server.tokenOf(MEMBER);
  const claim = await waitFor(
    async () => (await fixture.server.call('/api/zongce/submissions/mine', { token })).items[0],
    'the claim on the server',
  );
  await sentThroughShell('/api/zongce/submissions');
  assert.equal(claim.files.length, 1);
  const served = await fixture.server.fetchAs(
    token,
    `/api/zongce/submissions/${claim.id}/files/${claim.files[0].id}`,
  );
  assert.equal(served.status, 200);
  assert.equal(sha256(Buffer.from(await served.arrayBuffer())), sha256(bytes));
});

test('a logo chosen in the native chooser goes up byte for byte', async () => {
  await signedInApp(ADMIN);
  const logo = path.join(fixture.home.folder, 'club-logo.png');
  const bytes = paddedPng(2 * 1024 * 1024);
  await writeFile(logo, bytes);

  await click('page tab', '我的');
  // The lists above the console load after it shows and move it down: clicked once the tab has
  // kept its place for three looks.
  let last = '';
  let still = 0;
  await waitFor(async () => {
    const place = JSON.stringify(await placeOf('page tab', '基础设置'));
    still = place === last ? still + 1 : 0;
    last = place;
    return still >= 3;
  }, 'the console in its place');
  await click('page tab', '基础设置');
  await click('push button', '社团图标（≤2MB，png/jpg/jpeg/webp/gif）');
  await chooseInChooser(logo);
  await placeOf('image', '图标预览');
  await click('push button', '保存设置');

  const settings = await waitFor(async () => {
    const current = await fixture.server.call('/api/settings');
    return current.logo_url && current;
  }, 'the logo on the server');
  await sentThroughShell('/api/settings/logo');
  const served = await fetch(`${fixture.server.url}${settings.logo_url}`);
  assert.equal(sha256(Buffer.from(await served.arrayBuffer())), sha256(bytes));
});

test('a 401 in the middle of an upload through the shell returns to the login card', async () => {
  const window = await signedInApp(MEMBER);
  const attachment = path.join(fixture.home.folder, 'weights.bin');
  await writeFile(attachment, randomBytes(ATTACHMENT_BYTES));

  await click('push button', '+ 上传作品');
  await fillIn(window, 'entry', '作品名称', 'Lapsed sign-in');
  await fillIn(window, 'entry', '一句话简介', 'refused halfway');
  await click('push button', '下一步');
  await click('push button', '+ 选择附件：算法代码');
  await chooseInChooser(attachment);
  await click('push button', '下一步');
  // The server refuses the upload before reading its body and closes the connection under the
  // rest; the sign-in has lapsed, so the member's own record is refused too.
  const fault = (json) => fixture.server.call('/__test__/faults', { json });
  await fault({ path: '/api/projects', method: 'POST', status: 401, early: true });
  await fault({ path: '/api/me', status: 401, body: { detail: '登录已过期' } });
  await click('push button', '确认提交');

  await placeOf('push button', '登 录');
  const journal = await fixture.server.call('/__test__/requests?path=/api/projects');
  const [refused] = journal.filter((entry) => entry.method === 'POST');
  assert.equal(refused.status, 401);
  assert.match(refused.headers['content-type'], /boundary=----GearloomFormBoundary/);
  const token = await fixture.server.tokenOf(MEMBER);
  const mine = await fixture.server.call('/api/projects/mine', { token });
  assert.deepEqual(
    mine.items.filter((item) => item.title === 'Lapsed sign-in'),
    [],
  );
});

test('a page gets no handle for a file the member did not choose in the native chooser', async () => {
  const app = await startApp(fixture.home, fixture.server, fixture.desktop.env);
  try {
    await signIn(app, MEMBER, { remember: false });
    const unchosen = path.join(fixture.home.folder, 'secret-notes.bin');
    await writeFile(unchosen, randomBytes(4096));
    await app.click(await app.waitForElement(byRole('button', '+ 上传作品')));
    await app.type(await app.waitForElement(byLabel('作品名称')), 'x');
    await app.type(await app.find(byLabel('一句话简介')), 'y');
    await app.click(await app.find(byRole('button', '下一步')));
    // Handed to the input by WebDriver, the file never passed through the native chooser.
    const picker = await app.waitForElement(byLabel('机械结构附件'), { displayed: false });
    await app.type(picker, unchosen);
    const answers = await app.execute(
      `const [file] = document.querySelector('input[aria-label="机械结构附件"]').files;
       const bridge = window.__GEARLOOM__;
       const described = { name: file.name, size: file.size, lastModified: file.lastModified };
       const handles = await bridge.invoke('upload.handles', { files: [described] });
       const sent = await bridge
         .invoke('upload.send', {
           id: 1,
           url: localStorage.getItem('glm.baseURL') + '/api/projects',
           parts: [{ name: 'file_structure', handle: 1, fileName: file.name, type: '' }],
           maxBytes: 1000,
         })
         .then(() => 'sent', (error) => 'refused: ' + error.message);
       return { handles, sent };`,
    );
    assert.deepEqual(answers.handles, [null]);
    assert.match(answers.sent, /^refused: /);
    const journal = await fixture.server.call('/__test__/requests?path=/api/projects');
    assert.deepEqual(journal.filter((entry) => entry.method === 'POST'), []);
  } finally {
    await app.close();
  }
});
