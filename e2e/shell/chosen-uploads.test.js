// Uploads through the real executable with the files chosen as a member chooses them: in the native
// file chooser, answered by keys. WebDriver only signs in with "记住登录态" (under automation the
// web view never shows the chooser); the app then starts again as a member starts it and is worked
// by real clicks and keys.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { writeFile } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { after, afterEach, before, beforeEach, test } from 'node:test';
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
import {
  chooseInChooser,
  click,
  fillIn,
  placeOf,
  startAsMember,
  wizardUpToSubmit,
} from './member-input.js';
import { startSecretService } from './secret-service.js';
import { temporaryHome, waitFor } from './webdriver.js';
import { pressKey, waitForWindow } from './x11.js';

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
// new start finds the remembered sign-in. Answers the main window. The app talks to `server`.
async function signedInApp(account, server = fixture.server) {
  const driven = await startApp(fixture.home, server, fixture.desktop.env);
  try {
    await signIn(driven, account, { remember: true });
  } finally {
    await driven.close();
  }
  const started = await startAsMember(fixture.desktop.env);
  fixture.app = started.child;
  fixture.exited = started.exited;
  return started.window;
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

  await wizardUpToSubmit(window, { title, intro: 'chassis assembly', kind: '机械结构', file: attachment });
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

  await wizardUpToSubmit(window, { title: 'Lapsed sign-in', intro: 'refused halfway', kind: '算法代码', file: attachment });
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

// A relay to the double that lets the first `POST route` on a connection pass only its first
// `passBytes` and then stops reading it, as a line that went dead under an upload. `stalled` resolves
// once such a request has begun; `giveUp(what)` resolves once a request whose line starts with
// `what` went through afterwards; `release()` reads and drops what the stalled sender still sends,
// and resolves when the sender has closed its connection.
async function startStallingRelay(route, passBytes) {
  const target = new URL(fixture.server.url);
  const sockets = new Set();
  let stalled;
  const stalledSeen = new Promise((resolve) => (stalled = resolve));
  const lines = [];
  const server = net.createServer((client) => {
    const upstream = net.connect(Number(target.port), target.hostname);
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
      socket.on('error', () => {
        client.destroy();
        upstream.destroy();
      });
    }
    upstream.on('close', () => client.destroy());
    upstream.pipe(client);
    let passed = null;
    client.on('data', (chunk) => {
      if (passed === null && chunk.toString('latin1').startsWith(`POST ${route} `)) {
        passed = 0;
        stalled({ client, upstream });
      }
      if (passed === null) {
        lines.push(chunk.toString('latin1'));
        upstream.write(chunk);
        return;
      }
      const part = chunk.subarray(0, Math.max(0, passBytes - passed));
      passed += part.length;
      if (part.length > 0) upstream.write(part);
      if (passed >= passBytes) client.pause();
    });
    client.on('end', () => upstream.end());
  });
  await new Promise((resolve) => server.listen(0, target.hostname, resolve));
  return {
    url: `${target.protocol}//${target.hostname}:${server.address().port}`,
    stalled: stalledSeen,
    async giveUp(what) {
      const before = lines.length;
      await waitFor(
        () => lines.slice(before).some((line) => line.includes(what)),
        `a request of ${what}`,
        { timeoutMs: 60000 },
      );
    },
    async release() {
      const { client, upstream } = await stalledSeen;
      const closed = new Promise((resolve) => client.once('close', resolve));
      client.removeAllListeners('data');
      client.on('data', () => {});
      client.resume();
      await closed;
      upstream.destroy();
    },
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

test('an upload through the shell that stalls is cancelled and leaves the server with no work', async () => {
  const relay = await startStallingRelay('/api/projects', 1024 * 1024);
  try {
    const window = await signedInApp(MEMBER, relay);
    const attachment = path.join(fixture.home.folder, 'stalled.bin');
    await writeFile(attachment, randomBytes(16 * 1024 * 1024));
    await wizardUpToSubmit(window, { title: 'Stalled upload', intro: 'dead line', kind: '机械结构', file: attachment });
    await click('push button', '确认提交');
    await relay.stalled;
    // The page's time limit runs out and it gives up: the upload is cancelled, and the page asks
    // whether the sign-in has lapsed, as after any failed upload.
    await relay.giveUp('/api/me');
    // The shell closes the stalled connection rather than sending the rest.
    await relay.release();
    const token = await fixture.server.tokenOf(MEMBER);
    const mine = await fixture.server.call('/api/projects/mine', { token });
    assert.deepEqual(
      mine.items.filter((item) => item.title === 'Stalled upload'),
      [],
    );
    const journal = await fixture.server.call('/__test__/requests?path=/api/projects');
    assert.deepEqual(
      // The double notes the broken request, which it could not answer; none was taken.
      journal.filter((entry) => entry.method === 'POST' && entry.status >= 200 && entry.status < 300),
      [],
    );
  } finally {
    await relay.close();
  }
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
