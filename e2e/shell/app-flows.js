// Steps shared by the tests that use the whole product in the real executable: a club-server
// double of the test's own, the app pointed at it, and the screens reached the way a user does.
import { after, afterEach, before, beforeEach } from 'node:test';
import { startServer } from '../../devserver/main.js';
import { startSecretService } from './secret-service.js';
import { startShell, temporaryHome, waitFor } from './webdriver.js';
import { pressKey, typeText, waitForWindow, windowsTitled } from './x11.js';

export const MEMBER = { username: 'chenhao', password: 'Member#2026' };
export const ADMIN = { username: 'admin', password: 'Admin#2026' };

const SERVER_KEY = 'glm.baseURL';

// Starts the double in test mode on a free port, seeded from `fixture` when given. `call` answers
// the parsed JSON (null for none).
export async function startClubServer({ fixture } = {}) {
  const server = await startServer({ port: 0, testMode: true, fixture });
  async function call(route, { method, token, json } = {}) {
    const headers = {};
    if (token) headers.Authorization = `Bearer ${token}`;
    if (json !== undefined) headers['Content-Type'] = 'application/json';
    const response = await fetch(server.url + route, {
      method: method ?? (json === undefined ? 'GET' : 'POST'),
      headers,
      body: json === undefined ? undefined : JSON.stringify(json),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${route}: HTTP ${response.status} ${text}`);
    return text ? JSON.parse(text) : null;
  }
  return {
    url: server.url,
    call,
    close: server.close,
    // Like fetch, with the account's bearer token.
    fetchAs: (token, route) =>
      fetch(server.url + route, { headers: { Authorization: `Bearer ${token}` } }),
    // A token for the account, as if it had signed in.
    tokenOf: async ({ username }) => (await call('/__test__/token', { json: { username } })).token,
  };
}

// Starts the app in the given per-user folders, talking to `server`. The address goes where the
// login card's server editor keeps it; a later start in the same folders finds it there.
export async function startApp(home, server, env = {}) {
  const app = await startShell({ env: { ...home.env, ...env } });
  try {
    const stored = await app.execute('return localStorage.getItem(arguments[0]);', SERVER_KEY);
    if (stored !== server.url) {
      await app.execute('localStorage.setItem(...arguments);', SERVER_KEY, server.url);
      await app.refresh();
      await app.waitForDocument();
    }
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

// For all the tests of the calling file: one club-server double, scratch per-user folders and a
// Secret Service; for each test: the server reset and a fresh app process, so nobody is signed in.
// The answer's `server`, `home`, `app` and `mainWindow` are set once the hooks have run.
export function appPerTest() {
  const fixture = {};
  before(async () => {
    fixture.server = await startClubServer();
    fixture.home = await temporaryHome();
    fixture.desktop = await startSecretService(fixture.home);
  });
  after(async () => {
    await fixture.desktop?.stop();
    await fixture.home?.remove();
    await fixture.server?.close();
  });
  beforeEach(async () => {
    await fixture.server.call('/__test__/reset', { method: 'POST' });
    fixture.app = await startApp(fixture.home, fixture.server, fixture.desktop.env);
    fixture.mainWindow = await waitForWindow('Gearloom');
  });
  afterEach(() => fixture.app.close());
  return fixture;
}

const literal = (text) => (text.includes("'") ? `"${text}"` : `'${text}'`);
const CONTROL = '(self::input or self::textarea or self::select)';

// The form control named by its label: a <label> around it or pointing at it, or its aria-label.
export const byLabel = (label) =>
  `//label[normalize-space(.)=${literal(label)}]//*[${CONTROL}]` +
  ` | //*[${CONTROL} and @id=//label[normalize-space(.)=${literal(label)}]/@for]` +
  ` | //*[${CONTROL} and @aria-label=${literal(label)}]`;

// An element of the role whose accessible name is `name` (its text or its aria-label).
export function byRole(role, name, { prefix = false } = {}) {
  const roleTest =
    role === 'button' ? "(self::button or @role='button')" : `@role=${literal(role)}`;
  const nameTest = prefix
    ? `starts-with(normalize-space(.), ${literal(name)})`
    : `(normalize-space(.)=${literal(name)} or @aria-label=${literal(name)})`;
  return `//*[${roleTest} and ${nameTest}]`;
}

// Any element whose own text is exactly `text`.
export const byText = (text) => `//*[normalize-space(text())=${literal(text)}]`;

export const LOGIN_BUTTON = byRole('button', '登 录');
export const REMEMBER_BOX = byLabel('记住登录态');
export const HOME_TABS = `//*[@role='tablist' and @aria-label='主导航']`;
export const HOME_HEADER = `//header[contains(@class, 'home-header')]`;

// Fills in the login card, sets "记住登录态" as asked, signs in and waits for the home frame.
export async function signIn(app, account, { remember }) {
  await app.type(await app.waitForElement(byLabel('用户名')), account.username);
  await app.type(await app.find(byLabel('密码')), account.password);
  const box = await app.find(REMEMBER_BOX);
  if ((await app.isSelected(box)) !== remember) await app.click(box);
  await app.click(await app.find(LOGIN_BUTTON));
  await app.waitForElement(HOME_TABS);
}

// Opens a work of the library by its title, through the search box and its card.
export async function openWork(app, title) {
  await app.type(await app.waitForElement(byLabel('全局关键词搜索')), title);
  // A card is named by what it shows, its title first.
  await app.click(await app.waitForElement(byRole('button', title, { prefix: true })));
  await app.waitForElement(byRole('button', '← 返回作品库'));
}

// Answers the native save dialog with `target` typed in its name field, as a user would.
export async function answerSaveDialog(target) {
  const dialog = await waitForWindow('Save As');
  await pressKey(dialog, 'ctrl+a');
  await typeText(dialog, target);
  await pressKey(dialog, 'Return');
  await waitFor(
    async () => !(await windowsTitled('Save As')).includes(dialog),
    'the save dialog to close',
  );
}
