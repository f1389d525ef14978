// New notices as desktop notifications, through a stand-in notification service on the test's
// session bus: announced while another window is active, not while ours is; activating one brings
// the window up with the inbox open.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { ADMIN, MEMBER, byRole, signIn, startApp, startClubServer } from './app-flows.js';
import { temporaryHome, waitFor } from './webdriver.js';
import { waitForWindow } from './x11.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const INBOX_PANEL = `//*[@role='dialog' and @aria-label='我的信箱']`;
const INBOX_POLL_MS = 60000;

let server;
let home;
let service;
let record;
let app;
let mainWindow;
let elsewhere;

async function startNotificationService() {
  const child = spawn('/usr/bin/python3', [path.join(here, 'notification-service.py'), record], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [line] = await Promise.race([
    once(child.stdout, 'data'),
    once(child, 'exit').then(() => {
      throw new Error('the stand-in notification service ended');
    }),
  ]);
  assert.equal(String(line).trim(), 'ready');
  return child;
}

const notified = () =>
  readFile(record, 'utf8').then(
    (text) => text.split('\n').filter(Boolean).map((line) => JSON.parse(line)),
    () => [],
  );

async function sendNotice(title, body) {
  const token = await server.tokenOf(ADMIN);
  await server.call('/api/messages', { token, json: { recipient_id: null, title, body } });
}

const windowActive = () => app.execute('return document.hasFocus();');

async function focus(windowId, active) {
  await run('xdotool', ['windowfocus', '--sync', windowId]);
  await waitFor(async () => (await windowActive()) === active, `the window to be active: ${active}`);
}

const inboxButton = (unread) => byRole('button', unread > 0 ? `信箱，${unread} 条未读` : '信箱');
const memberUnread = async () =>
  (await server.call('/api/messages', { token: await server.tokenOf(MEMBER) })).unread;

before(async () => {
  server = await startClubServer();
  home = await temporaryHome();
  record = path.join(home.folder, 'notifications.jsonl');
  service = await startNotificationService();
  app = await startApp(home, server);
  mainWindow = await waitForWindow('Gearloom');
  // The test's stand-in for the member's other work: a window that takes the focus.
  elsewhere = spawn('xlogo', ['-title', 'elsewhere'], { stdio: 'ignore' });
  await waitForWindow('elsewhere');
  // The inbox is polled every minute; the page's timer for that poll runs faster here.
  await app.execute(
    `const every = window.setInterval;
     window.setInterval = (run, ms, ...rest) => every(run, ms === ${INBOX_POLL_MS} ? 300 : ms, ...rest);`,
  );
  await signIn(app, MEMBER, { remember: false });
  // The first inbox after signing in has arrived: what comes later is new.
  await app.waitForElement(inboxButton(await memberUnread()));
});

after(async () => {
  await app?.close();
  elsewhere?.kill();
  service?.kill();
  await home?.remove();
  await server?.close();
});

test('a notice that arrives while another window is active is announced on the desktop', async () => {
  const unreadAtStart = (await notified()).length;
  assert.equal(unreadAtStart, 0, 'nothing for the notices there at sign-in');
  await focus(await waitForWindow('elsewhere'), false);

  await sendNotice('周日机房开放', '<b>欢迎</b> 带上 U 盘 & 电脑');
  const [shown] = await waitFor(async () => {
    const calls = await notified();
    return calls.length > 0 && calls;
  }, 'a notification');
  assert.equal(shown.app_name, 'Gearloom');
  assert.equal(shown.icon, 'gearloom');
  assert.equal(shown.summary, '周日机房开放');
  // The service reads markup: the server's text arrives escaped, to show as the text it is.
  assert.equal(shown.body, '&lt;b&gt;欢迎&lt;/b&gt; 带上 U 盘 &amp; 电脑');
  assert.deepEqual(shown.actions.slice(0, 1), ['default']);
  assert.equal(shown.hints['desktop-entry'], 'gearloom');
});

test('a notice that arrives while the window is active is not announced', async () => {
  const before = await notified();
  await focus(mainWindow, true);
  const unread = await memberUnread();
  await sendNotice('已经看到的通知', '窗口在前台');
  // The poll has brought it once the badge counts it.
  await app.waitForElement(inboxButton(unread + 1));
  assert.deepEqual(await notified(), before);
});

test('activating the notification brings the window up with the inbox open', async () => {
  await focus(await waitForWindow('elsewhere'), false);
  const count = (await notified()).length;
  await sendNotice('器材借用', '请到二楼登记');
  await waitFor(async () => (await notified()).length > count, 'a notification');
  assert.equal((await app.findAll(INBOX_PANEL)).length, 0);

  service.kill('SIGUSR1');
  await app.waitForElement(INBOX_PANEL);
  await waitFor(windowActive, 'the window to come to the front');
});
