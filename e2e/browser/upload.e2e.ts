import type { Page } from '@playwright/test';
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

const ATTACHMENT = {
  name: 'aim_control.py',
  mimeType: 'text/x-python',
  buffer: Buffer.from('def aim(yaw, pitch):\n    return yaw * 0.8, pitch * 0.8\n', 'utf8'),
};

const kindEditor = (page: Page, label: string) => page.getByRole('group', { name: label });

async function attach(page: Page, kindLabel: string, file: typeof ATTACHMENT) {
  const chooserOpened = page.waitForEvent('filechooser');
  await kindEditor(page, kindLabel).getByRole('button', { name: '+ 选择附件' }).click();
  await (await chooserOpened).setFiles(file);
}

test('the wizard sends one multipart work with only the filled parts, then the home frame confirms', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await page.getByRole('button', { name: '+ 上传作品' }).click();

  await page.getByPlaceholder('如：视觉分拣小车').fill('  激光测距自瞄云台  ');
  await page.getByPlaceholder('硬件赛道 / 软件赛道…').fill(' RoboMaster ');
  await page.getByPlaceholder('2026', { exact: true }).fill('2025');
  await page.getByPlaceholder('用一句话说明作品亮点').fill('  激光测距辅助的自瞄云台  ');
  await page.getByRole('button', { name: '下一步' }).click();

  await kindEditor(page, '机械结构').getByRole('textbox').fill('   ');
  await kindEditor(page, '电控系统')
    .getByRole('textbox')
    .fill('  测距模块走 UART6，115200 波特率  ');
  await attach(page, '算法代码', ATTACHMENT);
  await expect(kindEditor(page, '算法代码').getByText(`${ATTACHMENT.name} · `)).toBeVisible();
  await page.getByRole('button', { name: '下一步' }).click();

  const tagField = page.getByPlaceholder('输入后回车添加');
  await tagField.fill('激光测距');
  await tagField.press('Enter');
  await tagField.pressSequentially('云台,');
  await expect(page.getByRole('button', { name: '激光测距 ×' })).toBeVisible();
  await expect(page.getByRole('button', { name: '云台 ×' })).toBeVisible();
  await expect(page.getByText('颗粒：电控系统、算法代码（含附件）', { exact: true })).toBeVisible();
  await expect(page.getByText('标签：激光测距、云台', { exact: true })).toBeVisible();

  // In a browser the message box is window.alert; it blocks the page until answered.
  const messageBoxes: string[] = [];
  page.on('dialog', (dialog) => {
    messageBoxes.push(`${dialog.type()}: ${dialog.message()}`);
    void dialog.accept();
  });
  await page.getByRole('button', { name: '确认提交' }).click();
  await expect
    .poll(() => messageBoxes)
    .toEqual(['alert: 「激光测距自瞄云台」已提交，进入待审核状态，审核通过后将在作品库展示']);
  await expect(page.getByRole('textbox', { name: '全局关键词搜索' })).toBeVisible();

  const uploads = (await requestsTo('/api/projects')).filter((r) => r.method === 'POST');
  expect(uploads).toHaveLength(1);
  const parts = (uploads[0].body.parts ?? []).map((part) =>
    part.filename === null
      ? { name: part.name, value: part.value }
      : { name: part.name, filename: part.filename, size: part.size },
  );
  expect(parts).toEqual([
    { name: 'title', value: '激光测距自瞄云台' },
    { name: 'track', value: 'RoboMaster' },
    { name: 'year', value: '2025' },
    { name: 'intro', value: '激光测距辅助的自瞄云台' },
    { name: 'tags', value: '激光测距,云台' },
    { name: 'granule_electro', value: '测距模块走 UART6，115200 波特率' },
    { name: 'file_algorithm', filename: ATTACHMENT.name, size: ATTACHMENT.buffer.length },
  ]);
  expect(uploads[0].status).toBe(201);
});

test('a 401 that arrives in the middle of an upload returns the member to the login card', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await page.getByRole('button', { name: '+ 上传作品' }).click();
  await page.getByPlaceholder('如：视觉分拣小车').fill('中途失效的作品');
  await page.getByPlaceholder('硬件赛道 / 软件赛道…').fill('RoboMaster');
  await page.getByPlaceholder('2026', { exact: true }).fill('2025');
  await page.getByPlaceholder('用一句话说明作品亮点').fill('上传途中登录失效');
  await page.getByRole('button', { name: '下一步' }).click();
  await attach(page, '算法代码', {
    name: 'weights.bin',
    mimeType: 'application/octet-stream',
    buffer: Buffer.alloc(40 * 1024 * 1024, 7),
  });
  await page.getByRole('button', { name: '下一步' }).click();

  // The server refuses the upload before reading its body and closes the connection under the
  // rest; the sign-in has lapsed, so the member's own record is refused too.
  await injectFault({ path: '/api/projects', method: 'POST', status: 401, early: true });
  await injectFault({ path: '/api/me', status: 401, body: { detail: '登录已过期' } });
  await page.getByRole('button', { name: '确认提交' }).click();

  await expect(loginButton(page)).toBeVisible();
  await expect(homeTabs(page)).toHaveCount(0);
  expect(await page.evaluate(() => sessionStorage.getItem('glm.token'))).toBeNull();
});
