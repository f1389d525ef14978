import type { JSHandle, Locator, Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import { ADMIN, MEMBER, expect, homeTabs, signIn, test } from './fixtures';

// Files dropped from the desktop: the page builds a real DataTransfer holding them, and the drag
// events are dispatched on the element under the pointer, as the browser does.
interface DroppedFile {
  name: string;
  type: string;
  /** The file holds this many zero bytes. */
  size: number;
}

const PNG: DroppedFile = { name: '证书正面.png', type: 'image/png', size: 2048 };
const NOTES: DroppedFile = { name: '笔记.txt', type: 'text/plain', size: 64 };

function transferOf(page: Page, files: DroppedFile[]): Promise<JSHandle<DataTransfer>> {
  return page.evaluateHandle((held) => {
    const transfer = new DataTransfer();
    for (const file of held) {
      transfer.items.add(new File([new Uint8Array(file.size)], file.name, { type: file.type }));
    }
    return transfer;
  }, files);
}

/** Drags the files over `area`, checks the highlight, and drops them. */
async function dropOn(area: Locator, ...files: DroppedFile[]) {
  const dataTransfer = await transferOf(area.page(), files);
  await area.dispatchEvent('dragenter', { dataTransfer });
  await area.dispatchEvent('dragover', { dataTransfer });
  await expect(area.getByText('松开以添加文件')).toBeVisible();
  await area.dispatchEvent('drop', { dataTransfer });
  await expect(area.getByText('松开以添加文件')).toBeHidden();
}

/** Drops a file on `selector` outside every drop area; answers whether the page refused it. */
function dropOutside(page: Page, selector: string): Promise<boolean[]> {
  return page.evaluate((target) => {
    const element = document.querySelector(target)!;
    const transfer = new DataTransfer();
    transfer.items.add(new File(['x'], 'elsewhere.png', { type: 'image/png' }));
    return ['dragenter', 'dragover', 'drop'].map((type) => {
      const event = new DragEvent(type, {
        bubbles: true,
        cancelable: true,
        dataTransfer: transfer,
      });
      element.dispatchEvent(event);
      return event.defaultPrevented;
    });
  }, selector);
}

test('the wizard’s attachment areas take a dropped file through the picker’s size limit', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await page.getByRole('button', { name: '+ 上传作品' }).click();
  const title = page.getByPlaceholder('如：视觉分拣小车');
  await title.fill('投放测试');
  // The facts step has no drop area: a file dropped on a field is refused and changes nothing.
  expect(await dropOutside(page, 'input[placeholder="如：视觉分拣小车"]')).toEqual([
    false,
    true,
    true,
  ]);
  await expect(title).toHaveValue('投放测试');
  await page.getByPlaceholder('2026', { exact: true }).fill('2025');
  await page.getByPlaceholder('用一句话说明作品亮点').fill('一句话');
  await page.getByRole('button', { name: '下一步' }).click();

  const code = page.getByRole('group', { name: '算法代码' });
  await dropOn(code, { name: 'aim.py', type: 'text/x-python', size: 300 });
  await expect(code.getByText('aim.py · ')).toBeVisible();

  const mechanics = page.getByRole('group', { name: '机械结构' });
  await dropOn(mechanics, { name: '底盘.step', type: 'model/step', size: 50 * 1024 * 1024 + 1 });
  await expect(mechanics.getByRole('alert')).toContainText(
    '附件太大：「底盘.step」（52428801 B）超过单文件 50MB 上限',
  );
  await expect(mechanics.getByRole('button', { name: '移除机械结构附件' })).toHaveCount(0);
  await expect(code.getByText('aim.py · ')).toBeVisible();
  await expectNoAxeViolations(page);
});

test('the claim’s proof area takes dropped images through the chooser’s checks', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await page.getByRole('tab', { name: '综测' }).click();
  await page
    .getByRole('tablist', { name: '综测' })
    .getByRole('tab', { name: '申报', exact: true })
    .click();
  const proofArea = page
    .locator('.field')
    .filter({ has: page.getByText('证明材料图片（必填，1~6 张，单张 ≤10MB）') });
  await dropOn(proofArea, PNG, NOTES);
  await expect(proofArea.getByRole('button', { name: `移除 ${PNG.name}` })).toBeVisible();
  await expect(page.getByRole('alert')).toHaveText(
    `${NOTES.name}（仅支持 png/jpg/jpeg/webp/bmp/gif）`,
  );
  await expectNoAxeViolations(page);
});

test('the settings’ logo area takes a dropped image through the chooser’s checks', async ({
  page,
}) => {
  await signIn(page, ADMIN);
  await homeTabs(page).getByRole('tab', { name: '我的' }).click();
  await page
    .getByRole('region', { name: '管理' })
    .getByRole('tab', { name: /^基础设置$/ })
    .click();
  const logoArea = page.locator('.cfg-logo-row');
  await dropOn(logoArea, NOTES);
  await expect(
    page.getByRole('status').filter({ hasText: '图标仅支持 png/jpg/jpeg/webp/gif' }),
  ).toBeVisible();
  await expect(logoArea.getByRole('img', { name: '图标预览' })).toHaveCount(0);
  await dropOn(logoArea, PNG);
  await expect(logoArea.getByRole('img', { name: '图标预览' })).toHaveAttribute('src', /^blob:/);
  await expectNoAxeViolations(page);
});

test('a file dropped outside the drop areas is refused and changes nothing', async ({ page }) => {
  await signIn(page, MEMBER);
  const before = page.url();
  for (const selector of ['body', 'h1', '.search-input, input']) {
    expect(await dropOutside(page, selector)).toEqual([false, true, true]);
  }
  expect(page.url()).toBe(before);
  await expect(homeTabs(page)).toBeVisible();
});
