import { readFileSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { expectNoAxeViolations } from './axe';
import {
  ADMIN,
  COUNSELLOR,
  MEMBER,
  expect,
  controls,
  requestsTo,
  signIn,
  test,
  type DemoAccount,
} from './fixtures';

// The look dims a deactivated rule's text to 0.55; its state is also spelled out ("已停用",
// "启用"). Its buttons are not dimmed and have no exception.
const DIMMED_RULES = [
  {
    rule: 'color-contrast',
    selector: '.zc-rule-off > :not(.review-actions), .zc-rule-off > :not(.review-actions) *',
    reason:
      'A deactivated rule keeps the look’s dimming; its state is also spelled out as "已停用" and its button reads "启用".',
  },
];

// Real small images: the demo claims' own PNG and JPEG proofs.
const demo = JSON.parse(
  readFileSync(new URL('../../devserver/fixture/demo.json', import.meta.url), 'utf8'),
) as { claims: { files: { file_name: string; base64: string }[] }[] };
const demoImages = demo.claims.flatMap((claim) => claim.files);
const image = (suffix: string, name: string) => {
  const found = demoImages.find((file) => file.file_name.endsWith(suffix));
  if (!found) throw new Error(`no demo ${suffix} image`);
  const mimeType = suffix === '.jpg' ? 'image/jpeg' : 'image/png';
  return { name, mimeType, buffer: Buffer.from(found.base64, 'base64') };
};
const PROOFS = [
  image('.png', '证书正面.png'),
  image('.jpg', '颁奖现场.jpg'),
  image('.png', '公示截图.png'),
];

const zongce = (page: Page) => page.getByRole('tab', { name: '综测' });
const evaluationTab = (page: Page, name: string) =>
  page.getByRole('tablist', { name: '综测' }).getByRole('tab', { name, exact: true });

async function switchUser(page: Page, account: DemoAccount) {
  await page.getByRole('button', { name: '退出登录' }).click();
  await signIn(page, account);
  await zongce(page).click();
}

const cardOf = (page: Page, description: string) =>
  page.locator('article').filter({ hasText: `说明：${description}` });

async function claim(page: Page, rule: string, description: string) {
  await evaluationTab(page, '申报').click();
  await page.getByLabel('细则条目').selectOption({ label: rule });
  await page.getByLabel('补充说明（选填）').fill(description);
  const chooser = page.waitForEvent('filechooser');
  await page.getByText('证明材料图片（必填，1~6 张，单张 ≤10MB）').click();
  await (await chooser).setFiles(PROOFS);
  await expect(page.getByRole('button', { name: /^移除/ })).toHaveCount(3);
  await expectNoAxeViolations(page);
  await page.getByRole('button', { name: '提交申报' }).click();
  await expect(evaluationTab(page, '我的申报')).toHaveAttribute('aria-selected', 'true');
  await expect(cardOf(page, description)).toContainText('待审核');
}

test('a member claims with three images; a counsellor approves with changed points; a rejection reaches the member', async ({
  page,
}) => {
  await signIn(page, MEMBER);
  await zongce(page).click();
  await expect(page.getByRole('button', { name: /^学业学术/ })).toBeVisible();
  await expectNoAxeViolations(page);

  await claim(page, '战队队长 / 技术组组长（+2 分）', '2026 赛季视觉组组长');
  const submissions = (await requestsTo('/api/zongce/submissions')).filter(
    (request) => request.method === 'POST',
  );
  expect(submissions).toHaveLength(1);
  expect(
    submissions[0].body.parts?.map((part) =>
      part.filename === null
        ? { name: part.name, value: part.value }
        : { name: part.name, filename: part.filename, size: part.size },
    ),
  ).toEqual([
    { name: 'rule_id', value: '11' },
    { name: 'description', value: '2026 赛季视觉组组长' },
    { name: 'points_claimed', value: '2' },
    ...PROOFS.map((proof) => ({ name: 'files', filename: proof.name, size: proof.buffer.length })),
  ]);
  await claim(page, '实验室值班（+1.5 分）', '值班 12 次');
  await expectNoAxeViolations(page);

  await switchUser(page, COUNSELLOR);
  await evaluationTab(page, '审核').click();
  const pending = cardOf(page, '2026 赛季视觉组组长');
  await expect(pending).toContainText('申报人：sunjie');
  await expect(pending.getByRole('button', { name: /^查看/ })).toHaveCount(3);
  const journal = await controls().requests();
  const imageFetches = journal.filter(
    (request) =>
      request.method === 'GET' && /\/api\/zongce\/submissions\/\d+\/files\/\d+$/.test(request.url),
  );
  expect(imageFetches.length).toBeGreaterThanOrEqual(3);
  expect(
    imageFetches.every((request) => /^Bearer \S+$/.test(request.headers.authorization ?? '')),
  ).toBe(true);

  await pending.getByRole('button', { name: '查看 颁奖现场.jpg' }).click();
  const zoom = page.getByRole('dialog', { name: '证明材料' });
  await expect(zoom.getByRole('img')).toBeVisible();
  await expectNoAxeViolations(page);
  await zoom.getByRole('button', { name: '关闭' }).click();
  await expect(zoom).toBeHidden();

  await pending.getByRole('button', { name: '通过' }).click();
  const approve = page.getByRole('dialog', { name: '通过「战队队长 / 技术组组长」' });
  await expect(approve.getByLabel('核定加分（可修改）')).toBeFocused();
  await approve.getByLabel('核定加分（可修改）').fill('1.5');
  await approve.getByLabel('审核备注（选填，对方可见）').fill('任职未满一学年');
  await expectNoAxeViolations(page);
  await approve.getByRole('button', { name: '确认通过' }).click();
  await expect(approve).toBeHidden();
  await expect(pending).toBeHidden();

  const second = cardOf(page, '值班 12 次');
  await second.getByRole('button', { name: '驳回' }).click();
  const reject = page.getByRole('dialog', { name: '驳回「实验室值班」' });
  await expect(reject.getByRole('button', { name: '确认驳回' })).toBeDisabled();
  await reject.getByRole('textbox').fill('值班不足 20 次');
  await reject.getByRole('button', { name: '确认驳回' }).click();
  await expect(reject).toBeHidden();

  await page.getByRole('tab', { name: '已通过' }).click();
  await expect(cardOf(page, '2026 赛季视觉组组长')).toContainText('已通过');

  await switchUser(page, MEMBER);
  await evaluationTab(page, '我的申报').click();
  const approved = cardOf(page, '2026 赛季视觉组组长');
  await expect(approved).toContainText('已通过');
  await expect(approved).toContainText('申报分值：2 · 核定加分：1.5');
  await expect(approved).toContainText('审核备注：任职未满一学年');
  await expect(cardOf(page, '值班 12 次')).toContainText('驳回意见：值班不足 20 次');
  await expectNoAxeViolations(page);
});

test('an administrator creates, edits, deactivates and re-enables a rule', async ({ page }) => {
  await signIn(page, ADMIN);
  await zongce(page).click();
  await page.getByRole('button', { name: '+ 新增细则' }).click();
  const create = page.getByRole('dialog', { name: '新增细则' });
  await expect(create.getByLabel('类别')).toBeFocused();
  await create.getByLabel('类别').fill('社会工作');
  await create.getByLabel('条目名称').fill('校赛裁判');
  await create.getByLabel('加分分值').fill('1');
  await create.getByLabel('细则说明（选填）').fill('执裁满 2 场');
  await expectNoAxeViolations(page, { accepted: DIMMED_RULES });
  await create.getByRole('button', { name: '保存' }).click();
  await expect(create).toBeHidden();

  const socialWork = page.getByRole('button', { name: /^社会工作/ });
  await expect(socialWork).toContainText('4 条');
  await socialWork.click();
  const row = () => page.locator('li').filter({ hasText: '校赛裁判' });
  await expect(row()).toContainText('执裁满 2 场');
  await row().getByRole('button', { name: '编辑「校赛裁判」' }).click();
  const edit = page.getByRole('dialog', { name: '编辑细则' });
  await edit.getByLabel('细则说明（选填）').fill('');
  await edit.getByLabel('加分分值').fill('1.5');
  await edit.getByRole('button', { name: '保存' }).click();
  await expect(edit).toBeHidden();
  const updates = (await requestsTo('/api/zongce/rules/15')).filter((r) => r.method === 'PUT');
  expect(JSON.parse(updates[0].body.text ?? '')).toEqual({
    category: '社会工作',
    name: '校赛裁判',
    detail: null,
    points: 1.5,
    note: null,
  });

  await expect(socialWork).toHaveAttribute('aria-expanded', 'false');
  await socialWork.click();
  await expect(row()).not.toContainText('执裁满 2 场');
  await expect(row()).toContainText('+1.5 分');
  await row().getByRole('button', { name: '停用「校赛裁判」' }).click();
  // Each reload collapses every category but the first rule's.
  await expect(socialWork).toHaveAttribute('aria-expanded', 'false');
  await socialWork.click();
  await expect(row()).toHaveClass(/zc-rule-off/);
  await expect(row()).toContainText('已停用');
  await expectNoAxeViolations(page, { accepted: DIMMED_RULES });
  // Opacity is not inherited: what the member sees is the product along the ancestors.
  const shownOpacity = (element: Element) => {
    let product = 1;
    for (let node: Element | null = element; node; node = node.parentElement) {
      product *= Number(getComputedStyle(node).opacity);
    }
    return product;
  };
  for (const name of ['编辑「校赛裁判」', '启用「校赛裁判」']) {
    expect(await row().getByRole('button', { name }).evaluate(shownOpacity)).toBe(1);
  }
  expect(await row().getByText('已停用').evaluate(shownOpacity)).toBeCloseTo(0.55);

  await row().getByRole('button', { name: '启用「校赛裁判」' }).click();
  await expect(socialWork).toHaveAttribute('aria-expanded', 'false');
  await socialWork.click();
  await expect(row()).not.toHaveClass(/zc-rule-off/);
  await evaluationTab(page, '申报').click();
  await expect(page.getByLabel('细则条目').locator('option', { hasText: '校赛裁判' })).toHaveCount(
    1,
  );
});
