import { MEMBER, expect, homeTabs, injectFault, loginButton, signIn, test } from './fixtures';

// The login card's own wording of a sign-in that got no answer.
const UNREACHABLE_TEXT = /^连不上服务器。/;

test('the page carries its content security policy: an inline script does not run', async ({
  page,
}) => {
  const violations: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) violations.push(message.text());
  });
  await signIn(page, MEMBER);
  await expect(page.locator('.card-title').first()).toBeVisible();
  expect(violations, 'the interface itself needs nothing the policy forbids').toEqual([]);

  const outcome = await page.evaluate(() => {
    const flags = window as unknown as { inlineRan?: boolean };
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true';
    document.body.append(script);
    return { inlineRan: flags.inlineRan === true };
  });
  expect(outcome).toEqual({ inlineRan: false });
});

test('wrong-shaped works show the load failure with "重试", which recovers', async ({ page }) => {
  // The fault is for 刷新: the library's first page and facet sample must have been answered.
  const facetSample = page.waitForResponse((response) => response.url().includes('page_size=50'));
  await signIn(page, MEMBER);
  await facetSample;
  await expect(page.locator('.card-title').first()).toBeVisible();
  // 刷新 asks for the page and the facet sample at once, in either order at the server: both
  // get the wrong shape, and 重试 asks for the page alone.
  await injectFault({
    path: '/api/projects',
    status: 200,
    body: { items: null, total: 3 },
    count: 2,
  });
  await page.getByRole('button', { name: '刷新' }).click();
  const bar = page.getByRole('alert');
  await expect(bar).toContainText('加载失败，请稍后重试');
  await bar.getByRole('button', { name: '重试' }).click();
  await expect(bar).toBeHidden();
  await expect(page.locator('.card-title').first()).toBeVisible();
});

test('a remembered member whose club colour is not a colour still reaches the home frame', async ({
  page,
}) => {
  await signIn(page, MEMBER, { remember: true });
  await injectFault({
    path: '/api/settings',
    status: 200,
    body: { club_name: 'G', theme_color: 7, welcome_text: '' },
  });
  await page.reload();
  await expect(homeTabs(page)).toBeVisible();
  const brand = await page.evaluate(() =>
    document.documentElement.style.getPropertyValue('--brand'),
  );
  expect(brand).toBe('#0B57D0');
});

test('a sign-in whose answer never begins ends in the connection text and can be retried', async ({
  page,
}) => {
  test.setTimeout(90_000);
  await injectFault({ path: '/api/auth/login', method: 'POST', delayMs: 40_000 });
  await page.goto('/');
  await page.getByLabel('用户名').fill(MEMBER.username);
  await page.getByLabel('密码').fill(MEMBER.password);
  await loginButton(page).click();
  await expect(page.getByRole('button', { name: '请稍候…' })).toBeDisabled();
  await expect(page.getByText(UNREACHABLE_TEXT)).toBeVisible({ timeout: 30_000 });
  await loginButton(page).click();
  await expect(homeTabs(page)).toBeVisible();
});
