import type { Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import { MEMBER, expect, openWork, signIn, test, tokenOf } from './fixtures';
import { lockedWorkWithFile, unlockedWorkWithFile } from './works';
import { GRANULE_LABELS } from '../../devserver/lib/store/kinds.js';

// The screens of the library tab and the login card, checked by axe-core in the states the
// end-to-end tests visit; the screens of the other tabs are checked by their own tests.

const cardsShown = (page: Page) => expect(page.locator('.card-title').first()).toBeVisible();

test('the login card, signing in and registering, with an error', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('button', { name: '登 录' })).toBeVisible();
  await expectNoAxeViolations(page);

  await page.getByLabel('用户名').fill(MEMBER.username);
  await page.getByLabel('密码').fill('wrong password');
  await page.getByRole('button', { name: '登 录' }).click();
  await expect(page.getByRole('alert')).toBeVisible();
  await page.getByRole('button', { name: '服务器设置' }).click();
  await expectNoAxeViolations(page);

  await page.getByRole('tab', { name: '注册' }).click();
  await expect(page.getByLabel('邀请码')).toBeVisible();
  await expectNoAxeViolations(page);
});

test('the library: cards, no results, the inbox and the offline bar', async ({ page, context }) => {
  await signIn(page, MEMBER);
  await cardsShown(page);
  await expectNoAxeViolations(page);

  await page.getByRole('textbox', { name: '全局关键词搜索' }).fill('没有这样的作品');
  await expect(page.getByRole('button', { name: '清除筛选与搜索' })).toBeVisible();
  await expectNoAxeViolations(page);

  await page.getByRole('button', { name: /^信箱/ }).click();
  await expect(
    page.getByRole('dialog', { name: '我的信箱' }).locator('.inbox-item').first(),
  ).toBeVisible();
  await expectNoAxeViolations(page);
  await page.keyboard.press('Escape');

  await context.setOffline(true);
  await expect(page.getByRole('button', { name: '重新检测' })).toBeVisible();
  await expectNoAxeViolations(page);
  await context.setOffline(false);
});

test('a locked work and its unlock dialog', async ({ page }) => {
  const { work } = await lockedWorkWithFile(await tokenOf(MEMBER));
  await signIn(page, MEMBER);
  await openWork(page, work.title);
  await expect(page.locator('.granule-item').first()).toBeVisible();
  await expectNoAxeViolations(page);

  await page.getByRole('button', { name: '申请解锁', exact: true }).click();
  await expect(page.getByRole('dialog', { name: '申请解锁' })).toBeVisible();
  await expectNoAxeViolations(page);
});

test('an unlocked work with its download buttons and related works', async ({ page }) => {
  const { work, granule } = await unlockedWorkWithFile(MEMBER);
  await signIn(page, MEMBER);
  await openWork(page, work.title);
  await page.getByRole('tab', { name: new RegExp(`^${GRANULE_LABELS[granule.kind]}`) }).click();
  await expect(page.getByRole('button', { name: '下载（含水印）' }).first()).toBeVisible();
  await expectNoAxeViolations(page);
});

test('the three steps of the upload wizard, with an error line', async ({ page }) => {
  await signIn(page, MEMBER);
  await page.getByRole('button', { name: '+ 上传作品' }).click();
  await page.getByRole('button', { name: '下一步' }).click();
  await expect(page.getByRole('alert')).toBeVisible();
  await expectNoAxeViolations(page);

  await page.getByPlaceholder('如：视觉分拣小车').fill('激光测距自瞄云台');
  await page.getByPlaceholder('用一句话说明作品亮点').fill('激光测距辅助的自瞄云台');
  await page.getByRole('button', { name: '下一步' }).click();
  await page.getByRole('group', { name: '电控系统' }).getByRole('textbox').fill('测距模块走 UART6');
  await expectNoAxeViolations(page);

  await page.getByRole('button', { name: '下一步' }).click();
  await expect(page.getByRole('heading', { name: '确认信息' })).toBeVisible();
  await expectNoAxeViolations(page);
});
