import type { Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import {
  MEMBER,
  expect,
  homeTabs,
  loginButton,
  requestsTo,
  serverUrl,
  signIn,
  test,
} from './fixtures';

/** Holds the interface's module script until `release` is called, as a slow start would. */
async function holdInterfaceScript(page: Page): Promise<{ release: () => void }> {
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/assets\/index-[^/]+\.js$/, async (route) => {
    await released;
    await route.continue();
  });
  return { release };
}

// A test that fails while a request is held must not wait for it at the end.
test.afterEach(({ page }) => page.unrouteAll({ behavior: 'ignoreErrors' }));

/** The views have drawn over the entry document: its parts lose their marks when reused. */
const viewsTookOver = (page: Page) => expect(page.locator('[data-entry-part]')).toHaveCount(0);

test('the login card shows before the script runs, and the views take it over without losing a key or the focus', async ({
  page,
}) => {
  const script = await holdInterfaceScript(page);
  // The club's settings stay away, so the card the views draw is the one of the first paint.
  await page.route(/\/api\/settings$/, () => {});
  await page.goto('/', { waitUntil: 'commit' });

  const userName = page.getByLabel('用户名');
  await expect(userName).toBeFocused();
  await expect(page.getByText(`当前：${serverUrl()}`)).toBeVisible();
  await page.keyboard.type(MEMBER.username);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.type(MEMBER.password.slice(0, 4));
  const card = page.locator('main');
  // The focus ring's own transition settles first, so only a change the takeover makes can show.
  await page.waitForFunction(() => document.getAnimations().length === 0);
  const painted = await card.screenshot();

  script.release();
  await viewsTookOver(page);

  expect((await card.screenshot()).equals(painted), 'the card looks as first painted').toBe(true);
  const password = page.getByLabel('密码');
  await expect(password).toBeFocused();
  await expect(userName).toHaveValue(MEMBER.username);
  await expect(page.getByRole('checkbox', { name: '记住登录态' })).not.toBeChecked();
  await page.keyboard.type(MEMBER.password.slice(4));
  await expect(password).toHaveValue(MEMBER.password);
  await page.keyboard.press('Enter');

  await expect(homeTabs(page)).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('glm.remember'))).toBe('0');
});

test('Enter pressed on the entry card before the script ran signs in once the views are there', async ({
  page,
}) => {
  const script = await holdInterfaceScript(page);
  await page.goto('/', { waitUntil: 'commit' });
  await expect(page.getByLabel('用户名')).toBeFocused();
  await page.keyboard.type(MEMBER.username);
  await page.keyboard.press('Tab');
  await page.keyboard.type(MEMBER.password);
  await page.keyboard.press('Enter');

  script.release();
  await expect(homeTabs(page)).toBeVisible();
  const signIns = await requestsTo('/api/auth/login');
  expect(signIns.map((request) => JSON.parse(request.body.text ?? ''))).toEqual([MEMBER]);
});

test('a click on the entry card before the script ran is carried out once the views are there', async ({
  page,
}) => {
  const script = await holdInterfaceScript(page);
  await page.goto('/', { waitUntil: 'commit' });
  const serverSettings = page.getByRole('button', { name: '服务器设置' });
  await serverSettings.click();
  await expect(serverSettings).toHaveAttribute('aria-expanded', 'false');

  script.release();
  await viewsTookOver(page);
  await expect(serverSettings).toHaveAttribute('aria-expanded', 'true');
  await expect(page.getByLabel('服务器地址')).toBeVisible();
});

test('with a stored sign-in the start spinner shows first, never the login card', async ({
  page,
}) => {
  await signIn(page, MEMBER, { remember: true });
  const script = await holdInterfaceScript(page);
  await page.reload({ waitUntil: 'commit' });

  await expect(page.getByRole('status', { name: '加载中' })).toBeVisible();
  await expect(page.getByLabel('用户名')).toHaveCount(0);

  script.release();
  await expect(homeTabs(page)).toBeVisible();
});

test('the login card shows and works on with the club server unreachable', async ({ page }) => {
  await page.route(`${serverUrl()}/**`, (route) => route.abort('connectionrefused'));
  await page.goto('/');

  await viewsTookOver(page);
  await expect(page.getByRole('heading', { name: 'Gearloom' })).toBeVisible();
  await expect(page.getByLabel('用户名')).toBeFocused();
  await expectNoAxeViolations(page);
  await page.getByLabel('用户名').fill(MEMBER.username);
  await page.getByLabel('密码').fill(MEMBER.password);
  await loginButton(page).click();
  await expect(page.getByRole('alert')).toContainText('连不上服务器');
});
