import type { Locator, Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import {
  ADMIN,
  COUNSELLOR,
  MEMBER,
  expect,
  homeTabs,
  controls,
  requestsTo,
  serverCall,
  test,
  tokenOf,
  type DemoAccount,
} from './fixtures';
import { GRANULE_LABELS } from '../../devserver/lib/store/kinds.js';
import { lockedWorkWithFile, unlockedWorkWithFile } from './works';

// Journeys made with the keyboard alone: no click, no fill, no focus() from the test.

/** Presses Tab (or Shift+Tab) until `target` has the focus; fails after `limit` presses. */
async function tabTo(page: Page, target: Locator, { back = false, limit = 12 } = {}) {
  for (let presses = 0; presses < limit; presses += 1) {
    if (await target.evaluate((element) => element === document.activeElement)) return presses;
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
  }
  await expect(target).toBeFocused();
  return limit;
}

const searchBox = (page: Page) => page.getByRole('textbox', { name: '全局关键词搜索' });

/** Signs in from the login card with the keyboard; the home frame then focuses the search box. */
async function signInByKeyboard(page: Page, account: DemoAccount = MEMBER) {
  await page.goto('/');
  await tabTo(page, page.getByLabel('用户名'));
  await page.keyboard.type(account.username);
  await page.keyboard.press('Tab');
  await page.keyboard.type(account.password);
  await page.keyboard.press('Enter');
  await expect(homeTabs(page)).toBeVisible();
  await expect(searchBox(page)).toBeFocused();
}

/** Searches for the work and opens its card with Space from the skip link. */
async function openWorkByKeyboard(page: Page, title: string) {
  await page.keyboard.type(title);
  const card = page.getByRole('button', { name: new RegExp(`^${title}\\s`) });
  await expect(card).toHaveCount(1);
  await expect(page.locator('.project-card')).toHaveCount(1);
  await tabTo(page, page.getByRole('button', { name: '跳到作品列表' }));
  await page.keyboard.press('Enter');
  await expect(card).toBeFocused();
  await page.keyboard.press('Space');
  await expect(page.getByRole('heading', { level: 1, name: title })).toBeFocused();
}

test('sign in, search, open a work and ask to unlock it, with Escape and Tab in the dialog', async ({
  page,
}) => {
  const { work } = await lockedWorkWithFile(await tokenOf(MEMBER));
  await signInByKeyboard(page);
  await openWorkByKeyboard(page, work.title);

  const unlockButton = page.getByRole('button', { name: '申请解锁', exact: true });
  await tabTo(page, unlockButton);
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('dialog', { name: '申请解锁' });
  const reason = dialog.getByRole('textbox', { name: '申请理由' });
  await expect(reason).toBeFocused();
  await page.keyboard.type('备赛参考');

  // Tab and Shift+Tab stay inside the dialog, whatever the number of presses.
  const inside = () => dialog.evaluate((element) => element.contains(document.activeElement));
  for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
    await page.keyboard.press(key);
    expect(await inside()).toBe(true);
  }

  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
  await expect(unlockButton).toBeFocused();
  expect(await requestsTo(`/api/projects/${work.id}/unlock`)).toHaveLength(0);

  await page.keyboard.press('Enter');
  await expect(reason).toHaveValue('备赛参考');
  await tabTo(page, dialog.getByRole('button', { name: '提交申请' }));
  await page.keyboard.press('Enter');
  await expect(dialog).toHaveCount(0);
  await expect(page.getByRole('button', { name: '审批中' })).toBeDisabled();
  await expect(page.locator('body')).not.toBeFocused();
  expect(await requestsTo(`/api/projects/${work.id}/unlock`)).toHaveLength(1);
});

test('download an unlocked file from the keyboard, the focus back on its button', async ({
  page,
}) => {
  const { work, granule } = await unlockedWorkWithFile(MEMBER);
  await signInByKeyboard(page);
  await openWorkByKeyboard(page, work.title);

  // The kind tabs are one Tab stop; the arrow keys choose the kind.
  const label = GRANULE_LABELS[granule.kind];
  const kindTabs = page.getByRole('tablist', { name: '知识颗粒分类' });
  await tabTo(page, kindTabs.getByRole('tab', { selected: true }));
  const kindTab = kindTabs.getByRole('tab', { name: new RegExp(`^${label}`) });
  for (
    let presses = 0;
    presses < 6 && (await kindTab.getAttribute('aria-selected')) !== 'true';
    presses += 1
  ) {
    await page.keyboard.press('ArrowRight');
  }
  await expect(kindTab).toBeFocused();

  const button = page
    .locator('.granule-item')
    .filter({ hasText: granule.title })
    .getByRole('button', { name: '下载（含水印）' });
  await tabTo(page, button);
  const download = page.waitForEvent('download');
  await page.keyboard.press('Enter');
  expect((await download).suggestedFilename()).toBe(granule.file_name);
  await expect(page.getByRole('status').filter({ hasText: '已开始下载' })).toBeVisible();
  await expect(button).toBeFocused();
});

test('upload through the three steps pressing Enter repeatedly: nothing is sent before the summary is confirmed', async ({
  page,
}) => {
  await signInByKeyboard(page);
  await tabTo(page, page.getByRole('button', { name: '+ 上传作品' }));
  await page.keyboard.press('Enter');

  const title = page.getByRole('textbox', { name: '作品名称' });
  await expect(title).toBeFocused();
  await page.keyboard.type('键盘上传的云台');
  await tabTo(page, page.getByRole('textbox', { name: '一句话简介' }));
  await page.keyboard.type('只用键盘完成的上传');
  const next = page.getByRole('button', { name: '下一步' });
  await tabTo(page, next);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { name: '知识颗粒' })).toBeFocused();

  await tabTo(page, page.getByRole('textbox', { name: '电控系统笔记' }));
  await page.keyboard.type('测距模块走 UART6');
  await tabTo(page, next);
  for (let presses = 0; presses < 4; presses += 1) await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { name: '标签与确认' })).toBeFocused();
  await expect(page.getByRole('heading', { name: '确认信息' })).toBeVisible();

  const uploads = async () =>
    (await requestsTo('/api/projects')).filter((request) => request.method === 'POST');
  expect(await uploads()).toHaveLength(0);
  const mine = async () =>
    (
      await serverCall<{ items: { title: string }[] }>('/api/projects/mine', {
        token: memberToken,
      })
    ).items;
  const memberToken = await tokenOf(MEMBER);
  expect((await mine()).map((work) => work.title)).not.toContain('键盘上传的云台');

  page.on('dialog', (dialog) => void dialog.accept());
  await tabTo(page, page.getByRole('button', { name: '确认提交' }));
  await page.keyboard.press('Enter');
  await expect(searchBox(page)).toBeVisible();
  expect(await uploads()).toHaveLength(1);
  expect((await mine()).map((work) => work.title)).toContain('键盘上传的云台');
});

test('"清除筛选与搜索" leaves the focus in the search box', async ({ page }) => {
  await signInByKeyboard(page);
  await page.keyboard.type('没有这样的作品');
  const clear = page.getByRole('button', { name: '清除筛选与搜索' });
  await tabTo(page, clear, { limit: 40 });
  await page.keyboard.press('Enter');
  await expect(searchBox(page)).toHaveValue('');
  await expect(searchBox(page)).toBeFocused();
});

/** From the search box back to the main tabs, then along them with the arrows and Enter. */
async function chooseHomeTab(page: Page, name: string) {
  const current = homeTabs(page).getByRole('tab', { selected: true });
  await tabTo(page, current, { back: true });
  const wanted = homeTabs(page).getByRole('tab', { name, exact: true });
  for (let presses = 0; presses < 4 && !(await isFocused(wanted)); presses += 1) {
    await page.keyboard.press('ArrowRight');
  }
  await page.keyboard.press('Enter');
  await expect(wanted).toHaveAttribute('aria-selected', 'true');
}

const isFocused = (target: Locator) =>
  target.evaluate((element) => element === document.activeElement);

test('ask the assistant and open a referenced work from the keyboard', async ({ page }) => {
  await signInByKeyboard(page);
  await chooseHomeTab(page, 'AI 助手');

  const field = page.getByRole('textbox', { name: '问题' });
  await tabTo(page, field);
  await page.keyboard.type('我想做搬运机械臂，夹爪怎么选？');
  await page.keyboard.press('Enter');
  await expect(page.getByText('参考作品')).toBeVisible();
  await expect(field).toBeFocused();
  expect(await requestsTo('/api/ai/chat')).toHaveLength(1);

  const reference = page.getByRole('button', { name: /矿石抓取与兑换机械臂/ });
  await tabTo(page, reference);
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { level: 1, name: '矿石抓取与兑换机械臂' })).toBeFocused();
});

test('a counsellor approves a claim from the keyboard: Escape keeps it pending, a held Enter reviews it once; the keyboard goes on from the next claim, after the last from the heading', async ({
  page,
}) => {
  await signInByKeyboard(page, COUNSELLOR);
  await chooseHomeTab(page, '综测');

  const evaluationTabs = page.getByRole('tablist', { name: '综测' });
  await tabTo(page, evaluationTabs.getByRole('tab', { selected: true }));
  const reviewTab = evaluationTabs.getByRole('tab', { name: '审核', exact: true });
  for (let presses = 0; presses < 4 && !(await isFocused(reviewTab)); presses += 1) {
    await page.keyboard.press('ArrowRight');
  }
  await page.keyboard.press('Enter');
  await expect(reviewTab).toHaveAttribute('aria-selected', 'true');

  const approveButton = page.getByRole('article').first().getByRole('button', { name: '通过' });
  await expect(approveButton).toBeVisible();
  const claimText = await page.getByRole('article').first().innerText();
  const nextApproveName = await page
    .getByRole('article')
    .nth(1)
    .getByRole('button', { name: '通过' })
    .getAttribute('aria-label');
  await tabTo(page, approveButton, { limit: 40 });
  await page.keyboard.press('Enter');

  const dialog = page.getByRole('dialog', { name: /^通过「/ });
  const points = dialog.getByLabel('核定加分（可修改）');
  await expect(points).toBeFocused();
  const inside = () => dialog.evaluate((element) => element.contains(document.activeElement));
  for (const key of ['Tab', 'Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
    await page.keyboard.press(key);
    expect(await inside()).toBe(true);
  }
  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
  await expect(approveButton).toBeFocused();
  const reviews = async () =>
    (await controls().requests()).filter(
      (request) =>
        request.method === 'POST' && /\/api\/zongce\/submissions\/\d+\/review$/.test(request.url),
    );
  expect(await reviews()).toHaveLength(0);

  await page.keyboard.press('Enter');
  await expect(points).toBeFocused();
  await tabTo(page, dialog.getByRole('button', { name: '确认通过' }));
  // Held down: the repeats also reach the next claim's button once the focus is there.
  for (let repeat = 0; repeat < 4; repeat += 1) await page.keyboard.down('Enter');
  await expect(dialog).toHaveCount(0);
  await expect(page.getByRole('article').filter({ hasText: claimText })).toHaveCount(0);
  expect(await reviews()).toHaveLength(1);
  await expect(
    page.getByRole('button', { name: nextApproveName ?? '', exact: true }),
  ).toBeFocused();
  for (let repeat = 0; repeat < 3; repeat += 1) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expectNoAxeViolations(page);

  // The last claim of the list: rejected, the keyboard goes on from the list's heading.
  const lastClaim = page.getByRole('article').last();
  const lastText = await lastClaim.innerText();
  await tabTo(page, lastClaim.getByRole('button', { name: '驳回' }), { limit: 60 });
  await page.keyboard.press('Enter');
  const rejectDialog = page.getByRole('dialog', { name: /^驳回「/ });
  await expect(rejectDialog.getByRole('textbox')).toBeFocused();
  await page.keyboard.type('证书图片模糊');
  await tabTo(page, rejectDialog.getByRole('button', { name: '确认驳回' }));
  await page.keyboard.press('Enter');
  await expect(rejectDialog).toHaveCount(0);
  await expect(page.getByRole('article').filter({ hasText: lastText })).toHaveCount(0);
  await expect(page.getByRole('heading', { name: '审核', exact: true })).toBeFocused();
  expect(await reviews()).toHaveLength(2);
  await expectNoAxeViolations(page);
});

test('an administrator sends requests back from the keyboard: the keyboard goes on from the next request, after the last from the heading', async ({
  page,
}) => {
  await signInByKeyboard(page, ADMIN);
  await chooseHomeTab(page, '我的');
  const panel = page.getByRole('region', { name: '管理' }).getByRole('tabpanel');
  const rejectButtons = panel.getByRole('button', { name: /^拒绝：/ });
  await expect(rejectButtons).not.toHaveCount(0);
  await expectNoAxeViolations(page);

  /** The request a "拒绝" button acts on, as its accessible name says. */
  const requestOf = async (button: Locator) =>
    ((await button.getAttribute('aria-label')) ?? '').replace(/^拒绝：/, '');

  /** Sends back the request of `button` through its dialog, with the keyboard alone. */
  async function sendBack(button: Locator) {
    const title = await requestOf(button);
    await tabTo(page, button, { limit: 40 });
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: `打回「${title}」` });
    await expect(dialog.getByRole('textbox')).toBeFocused();
    await page.keyboard.type('请补充使用场景');
    await tabTo(page, dialog.getByRole('button', { name: '确认打回' }));
    await page.keyboard.press('Enter');
    await expect(dialog).toHaveCount(0);
    await expect(panel.getByRole('button', { name: `拒绝：${title}`, exact: true })).toHaveCount(0);
  }

  const secondTitle = await requestOf(rejectButtons.nth(1));
  await sendBack(rejectButtons.first());
  await expect(
    panel.getByRole('button', { name: `通过：${secondTitle}`, exact: true }),
  ).toBeFocused();
  await expectNoAxeViolations(page);

  await sendBack(rejectButtons.last());
  await expect(panel.getByRole('heading', { name: '解锁审批', exact: true })).toBeFocused();
  await expectNoAxeViolations(page);
});
