import type { Browser, Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import {
  ADMIN,
  MEMBER,
  expect,
  homeTabs,
  injectFault,
  openWork,
  pointAtServer,
  requestsTo,
  serverCall,
  signIn,
  test,
  tokenOf,
  type DemoAccount,
} from './fixtures';

const OTHER_MEMBER: DemoAccount = { username: 'liuyang', password: 'Member#2026' };

const toastSaying = (page: Page, text: string) =>
  page.getByRole('status').filter({ hasText: text });

async function openProfile(page: Page) {
  await homeTabs(page).getByRole('tab', { name: '我的' }).click();
  await expect(page.getByRole('heading', { name: /^我的申请（\d+）$/ })).toBeVisible();
}

const adminConsole = (page: Page) => page.getByRole('region', { name: '管理' });
const consoleTab = (page: Page, name: RegExp) => adminConsole(page).getByRole('tab', { name });
const consolePanel = (page: Page) => adminConsole(page).getByRole('tabpanel');

async function signOut(page: Page) {
  await page.getByRole('button', { name: '退出登录' }).click();
  await expect(page.getByRole('button', { name: '登 录' })).toBeVisible();
}

async function requestUnlock(page: Page, title: string, reason: string) {
  await homeTabs(page).getByRole('tab', { name: '作品库' }).click();
  await openWork(page, title);
  await page.getByRole('button', { name: '申请解锁' }).first().click();
  const dialog = page.getByRole('dialog', { name: '申请解锁' });
  await dialog.getByRole('textbox').fill(reason);
  await dialog.getByRole('button', { name: '提交申请' }).click();
  await expect(page.getByRole('button', { name: '审批中' })).toBeDisabled();
}

async function uploadWork(page: Page, title: string) {
  await homeTabs(page).getByRole('tab', { name: '作品库' }).click();
  await page.getByRole('button', { name: '+ 上传作品' }).click();
  await page.getByPlaceholder('如：视觉分拣小车').fill(title);
  await page.getByPlaceholder('2026', { exact: true }).fill('2026');
  await page.getByPlaceholder('用一句话说明作品亮点').fill('四连杆夹爪');
  await page.getByRole('button', { name: '下一步' }).click();
  await page.getByRole('group', { name: '机械结构' }).getByRole('textbox').fill('夹爪行程 80mm');
  await page.getByRole('button', { name: '下一步' }).click();
  page.once('dialog', (dialog) => void dialog.accept());
  await page.getByRole('button', { name: '确认提交' }).click();
  await expect(page.getByRole('textbox', { name: '全局关键词搜索' })).toBeVisible();
}

const row = (page: Page, text: string) =>
  consolePanel(page).locator('.profile-item').filter({ hasText: text });

test('unlock requests and uploads are reviewed in the console and seen by the member in 我的', async ({
  page,
}) => {
  const workToUnlock = '超级电容能量管理模块';
  const upload = '夹爪原型 E2E';
  await signIn(page, MEMBER);
  await requestUnlock(page, workToUnlock, '做超级电容需要参考');
  await uploadWork(page, upload);
  await openProfile(page);
  const myUploads = page.getByRole('region', { name: /^我的上传/ });
  await expect(myUploads.getByRole('button', { name: new RegExp(upload) })).toContainText('待审核');
  await expectNoAxeViolations(page);
  await signOut(page);

  await signIn(page, ADMIN);
  await openProfile(page);
  await expect(consoleTab(page, /^解锁审批（\d+）$/)).toHaveAttribute('aria-selected', 'true');
  await expectNoAxeViolations(page);
  await row(page, `${workToUnlock} 申请人：${MEMBER.username}`)
    .getByRole('button', { name: '通过' })
    .click();
  await expect(row(page, `${workToUnlock} 申请人：${MEMBER.username}`)).toHaveCount(0);
  // The newest request comes first; the keyboard goes on from the one after it.
  await expect(
    consolePanel(page).getByRole('button', { name: '通过：ROBOCON 投篮机器人发射机构' }),
  ).toBeFocused();

  await row(page, `ROBOCON 投篮机器人发射机构 申请人：${MEMBER.username}`)
    .getByRole('button', { name: '拒绝' })
    .click();
  const rejectDialog = page.getByRole('dialog', { name: '打回「ROBOCON 投篮机器人发射机构」' });
  const reason = rejectDialog.getByRole('textbox', { name: '请填写打回原因（对方可见）：' });
  await expect(reason).toBeFocused();
  await expectNoAxeViolations(page);
  await reason.fill('  请写明参考哪一部分  ');
  await rejectDialog.getByRole('button', { name: '确认打回' }).click();
  await expect(rejectDialog).toHaveCount(0);
  await expect(
    consolePanel(page).getByRole('button', { name: '通过：步兵机器人视觉自瞄系统' }),
  ).toBeFocused();

  await consoleTab(page, /^作品审核/).click();
  await expect(row(page, upload)).toBeVisible();
  await expectNoAxeViolations(page);
  await row(page, `${upload} 上传者：${MEMBER.username}`)
    .getByRole('button', { name: '打回' })
    .click();
  const sendBack = page.getByRole('dialog', { name: `打回「${upload}」` });
  await sendBack.getByRole('textbox').fill('请补充踩坑复盘');
  await sendBack.getByRole('button', { name: '确认打回' }).click();
  await expect(row(page, upload)).toHaveCount(0);
  await signOut(page);

  await signIn(page, MEMBER);
  await openProfile(page);
  const myRequests = page.getByRole('region', { name: /^我的申请/ });
  await expect(myRequests.locator('.profile-item').filter({ hasText: workToUnlock })).toContainText(
    '已解锁',
  );
  const rejected = myRequests
    .locator('.profile-item')
    .filter({ hasText: 'ROBOCON 投篮机器人发射机构' });
  await expect(rejected).toContainText('已拒绝');
  await expect(rejected.getByText('拒绝原因：请写明参考哪一部分')).toBeVisible();
  await expect(myUploads.getByRole('button', { name: new RegExp(upload) })).toContainText('已打回');
  await expect(adminConsole(page)).toHaveCount(0);
});

/** A second window of the client, signed in, with a clock the test moves on. */
async function openClientWithClock(browser: Browser, account: DemoAccount): Promise<Page> {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.clock.install();
  await pointAtServer(page);
  await signIn(page, account);
  return page;
}

const inboxButton = (page: Page) => page.getByRole('button', { name: /^信箱/ });

test('a notice to one member reaches only that inbox at the next poll, a broadcast every inbox', async ({
  page,
  browser,
}) => {
  const member = await openClientWithClock(browser, MEMBER);
  const other = await openClientWithClock(browser, OTHER_MEMBER);
  const unread = async (account: DemoAccount) =>
    (await serverCall<{ unread: number }>('/api/messages', { token: await tokenOf(account) }))
      .unread;
  const before = { member: await unread(MEMBER), other: await unread(OTHER_MEMBER) };

  await signIn(page, ADMIN);
  await openProfile(page);
  await consoleTab(page, /^发通知$/).click();
  const recipient = consolePanel(page).getByRole('combobox', { name: '收件人' });
  await expect(recipient.getByRole('option', { name: 'sunjie', exact: false })).toHaveCount(1);
  await expect(recipient.getByRole('option', { name: /^admin/ })).toHaveCount(0);
  const sunjie = await recipient.getByRole('option', { name: /^sunjie/ }).getAttribute('value');
  await recipient.selectOption(sunjie ?? '');
  await consolePanel(page).getByRole('textbox', { name: '标题' }).fill('周六来实验室');
  await consolePanel(page).getByRole('textbox', { name: '正文' }).fill('带上夹爪原型');
  await consolePanel(page).getByRole('button', { name: '发送' }).click();
  await expect(
    consolePanel(page).locator('.profile-item').filter({ hasText: '周六来实验室' }),
  ).toContainText('收件人：sunjie');
  await expectNoAxeViolations(page);

  await member.clock.fastForward(60_000);
  await other.clock.fastForward(60_000);
  await expect(inboxButton(member)).toHaveText(`信箱${before.member + 1}`);
  await expect(inboxButton(other)).toHaveText(before.other ? `信箱${before.other}` : '信箱');

  await recipient.selectOption('all');
  await consolePanel(page).getByRole('textbox', { name: '标题' }).fill('元旦停训');
  await consolePanel(page).getByRole('textbox', { name: '正文' }).fill('1 月 1 日至 3 日停训');
  await consolePanel(page).getByRole('button', { name: '发送' }).click();
  await expect(
    consolePanel(page).locator('.profile-item').filter({ hasText: '元旦停训' }),
  ).toContainText('收件人：全体');

  await member.clock.fastForward(60_000);
  await other.clock.fastForward(60_000);
  await expect(inboxButton(member)).toHaveText(`信箱${before.member + 2}`);
  await expect(inboxButton(other)).toHaveText(`信箱${before.other + 1}`);
  await inboxButton(other).click();
  const inbox = other.getByRole('dialog', { name: '我的信箱' });
  await expect(inbox.getByText('元旦停训')).toBeVisible();
  await expect(inbox.getByText('周六来实验室')).toHaveCount(0);
  await member.context().close();
  await other.context().close();
});

test('a counsellor appointment held down on Enter is made once; the keyboard stays in the console', async ({
  page,
}) => {
  await signIn(page, ADMIN);
  await openProfile(page);
  await consoleTab(page, /^基础设置$/).click();
  const member = row(page, `${OTHER_MEMBER.username}`);
  const appoint = member.getByRole('button', { name: '任命为辅导员' });
  await appoint.focus();
  await page.keyboard.down('Enter');
  for (let repeat = 0; repeat < 5; repeat += 1) await page.keyboard.down('Enter');
  await expect(member.getByRole('button', { name: '取消辅导员' })).toBeEnabled();
  for (let repeat = 0; repeat < 5; repeat += 1) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  await expect(member).toContainText('辅导员');
  await expect(consolePanel(page)).toBeFocused();
  const members = await serverCall<{ username: string; is_counselor: boolean }[]>(
    '/api/zongce/counselors',
    { token: await tokenOf(ADMIN) },
  );
  expect(members.find((m) => m.username === OTHER_MEMBER.username)?.is_counselor).toBe(true);
});

test('Enter held down in the notice form sends once, also when the sending fails', async ({
  page,
}) => {
  await signIn(page, ADMIN);
  await openProfile(page);
  await consoleTab(page, /^发通知$/).click();
  await consolePanel(page).getByRole('textbox', { name: '正文' }).fill('周六集训');
  const title = consolePanel(page).getByRole('textbox', { name: '标题' });
  await title.fill('集训通知');
  await injectFault({ path: '/api/messages', method: 'POST', status: 500, count: 10 });
  await title.focus();
  await page.keyboard.down('Enter');
  for (let repeat = 0; repeat < 8; repeat += 1) {
    await page.keyboard.down('Enter');
    await page.waitForTimeout(50);
  }
  await page.keyboard.up('Enter');
  await expect(toastSaying(page, '服务器开小差了，请稍后重试')).toBeVisible();
  await expect(title).toHaveValue('集训通知');
  const sends = (await requestsTo('/api/messages')).filter((r) => r.method === 'POST');
  expect(sends.map((send) => send.status)).toEqual([500]);
});

test('the download log and the settings tab read well to assistive technology', async ({
  page,
}) => {
  await signIn(page, ADMIN);
  await openProfile(page);
  await consoleTab(page, /^下载日志$/).click();
  await expect(consolePanel(page).locator('.profile-item').first()).toContainText('下载人：');
  await expectNoAxeViolations(page);
  await consoleTab(page, /^基础设置$/).click();
  await expect(row(page, OTHER_MEMBER.username)).toBeVisible();
  await expectNoAxeViolations(page);
});

test('appointing a counsellor gives that member the 审核 tab of 综测 after signing in again', async ({
  page,
}) => {
  const evaluationTabs = () => page.getByRole('tablist', { name: '综测' });
  await signIn(page, OTHER_MEMBER);
  await homeTabs(page).getByRole('tab', { name: '综测' }).click();
  await expect(evaluationTabs().getByRole('tab', { name: '细则' })).toBeVisible();
  await expect(evaluationTabs().getByRole('tab', { name: '审核' })).toHaveCount(0);
  await signOut(page);

  await signIn(page, ADMIN);
  await openProfile(page);
  await consoleTab(page, /^基础设置$/).click();
  const member = row(page, OTHER_MEMBER.username);
  await member.getByRole('button', { name: '任命为辅导员' }).click();
  await expect(member.getByRole('button', { name: '取消辅导员' })).toBeEnabled();
  await expect(member).toContainText('辅导员');
  await signOut(page);

  await signIn(page, OTHER_MEMBER);
  await homeTabs(page).getByRole('tab', { name: '综测' }).click();
  await evaluationTabs().getByRole('tab', { name: '审核' }).click();
  await expect(evaluationTabs().getByRole('tab', { name: '审核' })).toHaveAttribute(
    'aria-selected',
    'true',
  );
});
