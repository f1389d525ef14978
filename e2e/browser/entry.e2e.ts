import {
  MEMBER,
  expect,
  homeTabs,
  injectFault,
  loginButton,
  requestsTo,
  signIn,
  test,
} from './fixtures';

const OFFLINE_TEXT =
  '网络已断开：请检查 Wi-Fi / 网线；已填写的内容不会丢，恢复联网后点「重试」即可继续';

test('a demo member signs in and lands on the library tab', async ({ page }) => {
  await signIn(page, MEMBER);

  await expect(page.getByText(MEMBER.username, { exact: true })).toBeVisible();
  await expect(homeTabs(page).getByRole('tab')).toHaveText(['作品库', 'AI 助手', '综测', '我的']);
  await expect(homeTabs(page).getByRole('tab', { name: '作品库' })).toHaveAttribute(
    'aria-selected',
    'true',
  );
  const [signInRequest] = await requestsTo('/api/auth/login');
  expect(JSON.parse(signInRequest.body.text ?? '')).toEqual(MEMBER);
});

test('"记住登录态" keeps the session across a reload, with the token kept out of localStorage', async ({
  page,
}) => {
  const signInAnswer = page.waitForResponse(
    (r) => r.request().method() === 'POST' && r.url().endsWith('/api/auth/login'),
  );
  await signIn(page, MEMBER, { remember: true });
  const { token } = (await (await signInAnswer).json()) as { token: string };

  await page.reload();

  await expect(homeTabs(page)).toBeVisible();
  await expect(page.getByText(MEMBER.username, { exact: true })).toBeVisible();
  await expect(loginButton(page)).toHaveCount(0);
  const lastCheck = (await requestsTo('/api/me')).at(-1);
  expect(lastCheck?.headers.authorization).toBe(`Bearer ${token}`);
  const persisted = await page.evaluate(() => Object.values(localStorage).join('\n'));
  expect(persisted).not.toContain(token);
});

test('a new account registers with the invitation code, then signs in', async ({ page }) => {
  const account = { username: 'newbie2027', password: 'Fresh#2027' };
  await page.goto('/');
  await page.getByRole('tab', { name: '注册' }).click();
  await page.getByLabel('用户名').fill(account.username);
  await page.getByLabel('密码').fill(account.password);
  await page.getByLabel('学号').fill(' 2026120001 ');
  await page.getByLabel('邀请码').fill('  GEAR-2027-SPRING ');
  await page.getByRole('button', { name: '注 册' }).click();

  await expect(page.getByRole('status').filter({ hasText: '注册成功，请登录' })).toBeVisible();
  await expect(page.getByRole('tab', { name: '登录' })).toHaveAttribute('aria-selected', 'true');
  await expect(page.getByLabel('用户名')).toHaveValue(account.username);
  const [registration] = await requestsTo('/api/auth/register');
  expect(JSON.parse(registration.body.text ?? '')).toEqual({
    ...account,
    student_id: '2026120001',
    invite_code: 'GEAR-2027-SPRING',
  });

  await loginButton(page).click();

  await expect(homeTabs(page)).toBeVisible();
  await expect(page.getByText(account.username, { exact: true })).toBeVisible();
});

test('a 401 from the server returns to the login card and forgets the session', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await expect(page.getByText(/^第 1 \/ \d+ 页/)).toBeVisible();

  await injectFault({ path: '/api/projects', method: 'GET', status: 401 });
  await page.getByRole('button', { name: '刷新' }).click();

  await expect(loginButton(page)).toBeVisible();
  await expect(homeTabs(page)).toHaveCount(0);
  await page.reload();
  await expect(loginButton(page)).toBeVisible();
});

test('the offline bar shows while the browser is offline and goes once it is back', async ({
  page,
  context,
}) => {
  await signIn(page, MEMBER);
  const bar = page.getByRole('status').filter({ hasText: OFFLINE_TEXT });
  await expect(bar).toHaveCount(0);

  await context.setOffline(true);

  await expect(bar).toBeVisible();
  await expect(bar.getByText(OFFLINE_TEXT, { exact: true })).toBeVisible();
  await expect(bar.getByText('⚠', { exact: true })).toBeVisible();
  await bar.getByRole('button', { name: '重新检测' }).click();
  await expect(bar).toBeVisible();

  await context.setOffline(false);
  await expect(bar).toHaveCount(0);
  await expect(homeTabs(page)).toBeVisible();
});
