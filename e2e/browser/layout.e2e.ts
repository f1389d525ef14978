import type { Page } from '@playwright/test';
import { MEMBER, expect, signIn, test } from './fixtures';

const box = async (page: Page, selector: string) => {
  const found = await page.locator(selector).boundingBox();
  if (!found) throw new Error(`${selector} is not shown`);
  return found;
};

test('with the library scrolled, the header and the tab bar stay where they were', async ({
  page,
}) => {
  await page.setViewportSize({ width: 900, height: 700 });
  await signIn(page, MEMBER);
  await expect(page.locator('.card-title')).toHaveCount(8);
  const header = await box(page, '.home-header');
  const tabBar = await box(page, '.tab-bar');

  await page.locator('.card-grid').hover();
  await page.mouse.wheel(0, 400);

  const body = page.locator('.tab-body');
  await expect.poll(() => body.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
  expect(await page.evaluate(() => window.scrollY)).toBe(0);
  expect(await box(page, '.home-header')).toEqual(header);
  expect(await box(page, '.tab-bar')).toEqual(tabBar);
  await page.getByRole('button', { name: '下一页' }).scrollIntoViewIfNeeded();
  await expect(page.getByRole('button', { name: '下一页' })).toBeInViewport();
  expect(await box(page, '.home-header')).toEqual(header);
});

test.describe('the login card', () => {
  test('in the 1100 × 850 window the whole registration card shows without scrolling', async ({
    page,
  }) => {
    await page.setViewportSize({ width: 1100, height: 850 });
    await page.goto('/');
    await page.getByRole('tab', { name: '注册' }).click();
    const card = page.locator('.auth-card');
    await expect(card).toBeInViewport({ ratio: 1 });
    expect(await card.evaluate((element) => element.scrollHeight - element.clientHeight)).toBe(0);
    await expect(page.getByText('注册/登录即代表同意')).toBeInViewport();
  });

  test('in the 900 × 700 window the card scrolls inside itself, the page does not', async ({
    page,
  }) => {
    await page.setViewportSize({ width: 900, height: 700 });
    await page.goto('/');
    await page.getByRole('tab', { name: '注册' }).click();
    const card = page.locator('.auth-card');
    await expect(card).toBeInViewport({ ratio: 1 });
    expect(await page.evaluate(() => document.documentElement.scrollHeight)).toBe(700);

    await page.getByText('注册/登录即代表同意').scrollIntoViewIfNeeded();
    await expect(page.getByText('注册/登录即代表同意')).toBeInViewport();
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    await expect(card).toBeInViewport({ ratio: 1 });
  });
});

test.describe('the field look', () => {
  const style = (page: Page, selector: string) =>
    page
      .locator(selector)
      .first()
      .evaluate((element) => {
        const { fontSize, backgroundColor } = getComputedStyle(element);
        return { fontSize, backgroundColor };
      });
  const FIELD_GROUND = 'rgb(251, 252, 254)';

  test('reason areas inside a field are 14px; the claim form keeps the platform selector and area', async ({
    page,
  }) => {
    await signIn(page, MEMBER);
    await page.getByRole('button', { name: '+ 上传作品' }).click();
    expect(await style(page, '.field .reason-input')).toEqual({
      fontSize: '14px',
      backgroundColor: FIELD_GROUND,
    });

    await page.getByRole('tab', { name: '综测' }).click();
    await page
      .getByRole('tablist', { name: '综测' })
      .getByRole('tab', { name: '申报', exact: true })
      .click();
    for (const selector of ['.zc-form select', '.zc-form textarea']) {
      expect((await style(page, selector)).backgroundColor).not.toBe(FIELD_GROUND);
    }
    expect((await style(page, '.zc-form input[type="number"]')).fontSize).toBe('15px');
  });

  test('the active tab of the login and of a tab row look alike', async ({ page }) => {
    const activeLook = (selector: string) =>
      page.locator(selector).evaluate((element) => {
        const { boxShadow, backgroundColor, fontWeight } = getComputedStyle(element);
        return { boxShadow, backgroundColor, fontWeight };
      });
    await page.goto('/');
    const login = await activeLook('.auth-tab.active');
    await signIn(page, MEMBER);
    await page.getByRole('tab', { name: '综测' }).click();
    expect(await activeLook('.admin-tab.active')).toEqual(login);
  });
});
