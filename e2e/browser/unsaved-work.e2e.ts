import type { Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import { MEMBER, expect, homeTabs, loginButton, requestsTo, signIn, test } from './fixtures';

// Typed work is never thrown away unasked, and the focus never falls to the page's start.

const discardDialog = (page: Page) => page.getByRole('dialog', { name: '放弃未提交的作品？' });
const titleField = (page: Page) => page.getByRole('textbox', { name: '作品名称' });
const searchBox = (page: Page) => page.getByRole('textbox', { name: '全局关键词搜索' });
const tab = (page: Page, name: string) => homeTabs(page).getByRole('tab', { name });

async function expectFocusNotOnBody(page: Page) {
  expect(await page.evaluate(() => document.activeElement?.tagName ?? 'none')).not.toMatch(
    /^(BODY|none)$/,
  );
}

async function startWizardWithTitle(page: Page, title: string) {
  await page.getByRole('button', { name: '+ 上传作品' }).click();
  await titleField(page).fill(title);
}

test('the wizard by mouse: another tab and "取消上传" ask first; "继续编辑" keeps, "放弃" leaves', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await startWizardWithTitle(page, '全向轮底盘');

  await tab(page, '综测').click();
  await expect(discardDialog(page)).toBeVisible();
  await expect(discardDialog(page).getByRole('button', { name: '继续编辑' })).toBeFocused();
  await expectNoAxeViolations(page);
  await discardDialog(page).getByRole('button', { name: '继续编辑' }).click();
  await expect(discardDialog(page)).toBeHidden();
  await expect(tab(page, '作品库')).toHaveAttribute('aria-selected', 'true');
  await expect(titleField(page)).toHaveValue('全向轮底盘');

  const cancel = page.getByRole('button', { name: '取消上传' });
  await cancel.click();
  // The dialog answers keys once it holds the focus, as a member sees it.
  await expect(discardDialog(page).getByRole('button', { name: '继续编辑' })).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(discardDialog(page)).toBeHidden();
  await expect(cancel).toBeFocused();
  await expect(titleField(page)).toHaveValue('全向轮底盘');

  await cancel.click();
  await discardDialog(page).getByRole('button', { name: '放弃' }).click();
  await expect(searchBox(page)).toBeFocused();

  await startWizardWithTitle(page, '麦轮底盘');
  await tab(page, '我的').click();
  await discardDialog(page).getByRole('button', { name: '放弃' }).click();
  await expect(tab(page, '我的')).toHaveAttribute('aria-selected', 'true');
  await expectFocusNotOnBody(page);
  // The wizard is made anew on the next visit.
  await tab(page, '作品库').click();
  await expect(titleField(page)).toHaveValue('');
  // Nothing typed yet: leaving asks nothing.
  await page.getByRole('button', { name: '取消上传' }).click();
  await expect(discardDialog(page)).toBeHidden();
  await expect(searchBox(page)).toBeFocused();
});

test('the wizard by keyboard: signing out asks in a dialog that keeps the focus inside', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await startWizardWithTitle(page, '全向轮底盘');

  const signOut = page.getByRole('button', { name: '退出登录' });
  await signOut.focus();
  await page.keyboard.press('Enter');
  const keep = discardDialog(page).getByRole('button', { name: '继续编辑' });
  const discard = discardDialog(page).getByRole('button', { name: '放弃' });
  await expect(keep).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(discard).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(keep).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(discard).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(discardDialog(page)).toBeHidden();
  await expect(signOut).toBeFocused();
  await expect(homeTabs(page)).toBeVisible();

  await page.keyboard.press('Enter');
  await expect(keep).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(discard).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(loginButton(page)).toBeVisible();
  await expect(page.getByLabel('用户名')).toBeFocused();
});

test('after Enter adds a tag, a click on "确认提交" submits; a removed chip passes the focus on', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await startWizardWithTitle(page, '标签测试小车');
  await page.getByRole('textbox', { name: '一句话简介' }).fill('只为测试标签');
  await page.getByRole('button', { name: '下一步' }).click();
  await page.getByRole('group', { name: '踩坑复盘' }).getByRole('textbox').fill('电机过热');
  await page.getByRole('button', { name: '下一步' }).click();

  const tagField = page.getByRole('combobox', { name: '标签' });
  for (const tag of ['视觉', 'PID', '底盘']) {
    await tagField.fill(tag);
    await tagField.press('Enter');
  }
  await expect(tagField).toBeFocused();
  await page.getByRole('button', { name: 'PID ×' }).click();
  await expect(page.getByRole('button', { name: '底盘 ×' })).toBeFocused();
  await page.getByRole('button', { name: '底盘 ×' }).click();
  await expect(tagField).toBeFocused();
  await tagField.pressSequentially('视');
  await tagField.press('Enter');
  await expectNoAxeViolations(page);

  page.on('dialog', (dialog) => void dialog.accept());
  await page.getByRole('button', { name: '确认提交' }).click();
  await expect(searchBox(page)).toBeVisible();
  const uploads = (await requestsTo('/api/projects')).filter((r) => r.method === 'POST');
  expect(uploads).toHaveLength(1);
});

test('the claim form: another tab and signing out ask first while a rule or a description is held', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await tab(page, '综测').click();
  await page
    .getByRole('tablist', { name: '综测' })
    .getByRole('tab', { name: '申报', exact: true })
    .click();
  const description = page.getByLabel('补充说明（选填）');
  await description.fill('省赛一等奖');

  await tab(page, '作品库').click();
  await expect(discardDialog(page)).toBeVisible();
  await expectNoAxeViolations(page);
  await page.keyboard.press('Escape');
  await expect(discardDialog(page)).toBeHidden();
  await expect(tab(page, '综测')).toHaveAttribute('aria-selected', 'true');
  await expect(description).toHaveValue('省赛一等奖');

  await description.fill('');
  const rules = page.getByLabel('细则条目');
  await rules.selectOption({ index: 1 });
  await page.getByRole('button', { name: '退出登录' }).click();
  await discardDialog(page).getByRole('button', { name: '继续编辑' }).click();
  await expect(homeTabs(page)).toBeVisible();
  await expect(rules).not.toHaveValue('');

  await page.getByRole('button', { name: '退出登录' }).click();
  await discardDialog(page).getByRole('button', { name: '放弃' }).click();
  await expect(page.getByLabel('用户名')).toBeFocused();
});
