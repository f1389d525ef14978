// The real executable against a club server that misbehaves, and a keyring that does not take the
// token: the login card stays usable within the request time limit and the web process small, and
// a sign-in that cannot be remembered says so and leaves no token on disk.
import assert from 'node:assert/strict';
import { access } from 'node:fs/promises';
import path from 'node:path';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import { appProcesses, startPeakWatch } from '../../bench/processes.js';
import {
  HOME_TABS,
  LOGIN_BUTTON,
  MEMBER,
  REMEMBER_BOX,
  byLabel,
  byRole,
  startApp,
  startClubServer,
} from './app-flows.js';
import { hugePng } from './png.js';
import { lockKeyring, startSecretService } from './secret-service.js';
import { filesHolding, temporaryHome, waitFor } from './webdriver.js';

// The request layer's limit for an answer to begin; the card must be usable within it.
const ANSWER_LIMIT_MS = 20_000;
// How far the web process's peak may grow while it meets the hostile answers. The 20000 × 20000
// logo decoded would take 1.6 GB, an endless answer read whole all the memory there is; a capped
// answer and a refused image cost a few MiB.
const WEB_GROWTH_BOUND_MIB = 256;

let server;
let home;
let desktop;
let app;

before(async () => {
  server = await startClubServer();
});

after(() => server?.close());

beforeEach(async () => {
  await server.call('/__test__/reset', { method: 'POST' });
  home = await temporaryHome();
  desktop = await startSecretService(home);
  app = await startApp(home, server, desktop.env);
});

afterEach(async () => {
  await app?.close();
  await desktop?.stop();
  await home?.remove();
});

const fault = (json) => server.call('/__test__/faults', { json });

async function signInTyping(account, { remember }) {
  await app.type(await app.waitForElement(byLabel('用户名')), account.username);
  await app.type(await app.find(byLabel('密码')), account.password);
  const box = await app.find(REMEMBER_BOX);
  if ((await app.isSelected(box)) !== remember) await app.click(box);
  await app.click(await app.find(LOGIN_BUTTON));
}

test('an endless settings answer and a 20000 × 20000 logo leave the login card usable and the web process small', async () => {
  const [web] = (await appProcesses()).filter(({ role }) => role === 'web');
  const growth = await startPeakWatch([web]);

  await fault({ path: '/api/settings', status: 200, body: '{"club_name":"', endless: true });
  await app.refresh();
  await app.waitForElement(LOGIN_BUTTON, { timeoutMs: ANSWER_LIMIT_MS });

  await fault({
    path: '/api/settings',
    status: 200,
    body: {
      club_name: '巨图社',
      theme_color: '#0B57D0',
      welcome_text: '欢迎',
      logo_url: '/media/huge.png',
      logo_updated_at: '1',
    },
  });
  await fault({
    path: '/media/huge.png',
    status: 200,
    bodyBase64: hugePng(20000).toString('base64'),
    contentType: 'image/png',
  });
  await app.refresh();
  await app.waitForElement("//h1[normalize-space(.)='巨图社']", { timeoutMs: ANSWER_LIMIT_MS });
  await waitFor(
    async () => (await server.call('/__test__/requests?path=/media/huge.png')).length > 0,
    'the logo to be fetched',
  );
  // The badge falls back to the letter, as without a logo.
  await waitFor(
    () => app.execute("return document.querySelector('.logo-badge')?.textContent === 'G';"),
    'the fallback badge',
  );
  assert.equal(await app.execute("return document.querySelectorAll('img').length;"), 0);

  await signInTyping(MEMBER, { remember: false });
  await app.waitForElement(HOME_TABS, { timeoutMs: ANSWER_LIMIT_MS });
  const [{ growthMib }] = await growth();
  assert.ok(growthMib < WEB_GROWTH_BOUND_MIB, `the web process grew by ${growthMib} MiB`);
});

test('a sign-in while the keyring is locked writes no token to disk and says so on the card', async () => {
  await lockKeyring(desktop.env);
  await signInTyping(MEMBER, { remember: true });
  await app.waitForElement(byRole('alert', '系统钥匙环不可用，本次登录不会被记住'), {
    timeoutMs: ANSWER_LIMIT_MS,
  });
  const token = await app.execute("return sessionStorage.getItem('glm.token');");
  assert.ok(token, 'the sign-in holds for this run');
  await app.click(await app.find(byRole('button', '继续')));
  await app.waitForElement(HOME_TABS);

  const tokenFile = path.join(home.env.XDG_DATA_HOME, 'com.gearloom.windows', 'vault', 'token');
  await assert.rejects(access(tokenFile), { code: 'ENOENT' });
  assert.deepEqual(await filesHolding(home.folder, token), [], 'no file holds the token');
});
