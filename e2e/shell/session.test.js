// Signing in through the real executable: a remembered session across restarts, kept out of the
// per-user files in the clear, forgotten on sign-out; and the club's colour on the window.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, test } from 'node:test';
import {
  ADMIN,
  HOME_HEADER,
  LOGIN_BUTTON,
  MEMBER,
  REMEMBER_BOX,
  byRole,
  byText,
  signIn,
  startApp,
  startClubServer,
} from './app-flows.js';
import { decodePng } from './png.js';
import { startSecretService } from './secret-service.js';
import { filesHolding, temporaryHome, waitFor } from './webdriver.js';

let server;

before(async () => {
  server = await startClubServer();
});

after(() => server?.close());

// Each test has its own per-user folders and Secret Service.
let home;
let desktop;

beforeEach(async () => {
  await server.call('/__test__/reset', { method: 'POST' });
  home = await temporaryHome();
  desktop = await startSecretService(home);
});

afterEach(async () => {
  await desktop.stop();
  await home.remove();
});

const startAppHere = () => startApp(home, server, desktop.env);

// Runs the steps on a fresh start of the app, then quits it.
async function inOneRun(steps) {
  const app = await startAppHere();
  try {
    return await steps(app);
  } finally {
    await app.close();
  }
}

const vaultToken = (app) => app.execute("return window.__GEARLOOM__.invoke('vault.read');");

async function expectLoginCardWithBoxTicked(app) {
  await app.waitForElement(LOGIN_BUTTON);
  assert.equal(await app.isSelected(await app.find(REMEMBER_BOX)), true);
}

test('a remembered sign-in survives a restart without showing the token in any file, and signing out forgets it', async () => {
  const token = await inOneRun(async (app) => {
    await expectLoginCardWithBoxTicked(app);
    await signIn(app, MEMBER, { remember: true });
    return waitFor(() => vaultToken(app), 'the token in the vault');
  });
  assert.equal((await server.call('/api/me', { token })).username, MEMBER.username);
  assert.deepEqual(
    await filesHolding(home.folder, token),
    [],
    'no file holds the token in the clear',
  );

  await server.call('/__test__/requests', { method: 'DELETE' });
  await inOneRun(async (app) => {
    await app.waitForElement(`${HOME_HEADER}${byText(MEMBER.username)}`);
    assert.deepEqual(await app.findAll(LOGIN_BUTTON), []);
    const checks = (await server.call('/__test__/requests?path=/api/me')).filter(
      (request) => request.method === 'GET',
    );
    assert.ok(checks.length > 0, 'the restarted app asks who is signed in');
    for (const check of checks) assert.equal(check.headers.authorization, `Bearer ${token}`);

    await app.click(await app.find(byRole('button', '退出登录')));
    await expectLoginCardWithBoxTicked(app);
    await waitFor(async () => (await vaultToken(app)) === null, 'the vault to forget the token');
  });

  await inOneRun(expectLoginCardWithBoxTicked);
});

test("the club's colour from the server paints the header of the window", async () => {
  const clubColour = '#B00020';
  const adminToken = await server.tokenOf(ADMIN);
  const settings = await server.call('/api/settings');
  assert.notEqual(settings.theme_color.toUpperCase(), clubColour);
  const { club_name, welcome_text } = settings;
  await server.call('/api/settings', {
    method: 'PUT',
    token: adminToken,
    json: { club_name, welcome_text, theme_color: clubColour },
  });

  await inOneRun(async (app) => {
    await signIn(app, MEMBER, { remember: false });
    // A corner inside the header's padding, where nothing but its background is drawn.
    const { x, y } = await app.rect(await app.waitForElement(HOME_HEADER));
    const corner = async () =>
      decodePng(await app.screenshot()).colourAt(Math.round(x) + 2, Math.round(y) + 2);
    // A screenshot shows the last frame the view drew, which may still be the login card.
    let seen;
    await waitFor(async () => (seen = await corner()) === clubColour, 'the painted header').catch(
      (error) => assert.fail(`${error.message}: its corner shows ${seen}, not ${clubColour}`),
    );
  });
});
