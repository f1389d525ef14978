import { MEMBER, expect, injectFault, requestsTo, signIn, test } from './fixtures';
import { expectNoAxeViolations } from './axe';

test('the assistant answers with references; a reference opens that work in the library', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await page.getByRole('tab', { name: 'AI 助手' }).click();
  await expect(page.getByRole('heading', { name: 'Gearloom AI 助手' })).toBeVisible();
  await expectNoAxeViolations(page);

  // Slow enough to see the waiting row.
  await injectFault({ path: '/api/ai/chat', delayMs: 1500 });
  const field = page.getByRole('textbox', { name: '问题' });
  await field.fill('  我想做搬运机械臂，夹爪怎么选？ ');
  await field.press('Enter');
  await expect(page.getByText('正在检索项目库…')).toBeVisible();
  await expect(field).toBeDisabled();
  await expect(page.getByText('参考作品')).toBeVisible();
  await expect(field).toBeEnabled();
  await expect(field).toBeFocused();
  await expectNoAxeViolations(page);

  const asked = await requestsTo('/api/ai/chat');
  expect(asked.map((request) => JSON.parse(request.body.text ?? ''))).toEqual([
    { message: '我想做搬运机械臂，夹爪怎么选？' },
  ]);

  await injectFault({ path: '/api/ai/chat', status: 503 });
  await field.fill('再问一次');
  await page.getByRole('button', { name: '发送' }).click();
  await expect(page.getByRole('alert')).toHaveText('⚠ 服务器开小差了，请稍后重试');

  await page.getByRole('button', { name: /矿石抓取与兑换机械臂/ }).click();
  await expect(page.getByRole('button', { name: '← 返回作品库' })).toBeVisible();
  await expect(page.getByRole('heading', { name: '矿石抓取与兑换机械臂' })).toBeVisible();
  await expect(page.getByRole('tab', { name: '作品库', selected: true })).toBeVisible();

  await page.getByRole('tab', { name: 'AI 助手' }).click();
  await expect(page.getByRole('button', { name: '我想做搬运机械臂' })).toBeVisible();
});
