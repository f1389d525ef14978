import { test as base, expect, type Page } from '@playwright/test';
import {
  testControls,
  type Fault,
  type JournalEntry,
} from '../../devserver/lib/testing/controls-client.js';

export const serverUrl = (): string => {
  const url = process.env.GEARLOOM_E2E_SERVER;
  if (!url) throw new Error('the club-server double was not started');
  return url;
};

/** Calls the club-server double directly, as another client would. */
export async function serverCall<T = unknown>(
  path: string,
  init: { method?: string; token?: string; json?: unknown } = {},
): Promise<T> {
  const headers: Record<string, string> = {};
  if (init.token) headers.Authorization = `Bearer ${init.token}`;
  if (init.json !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(serverUrl() + path, {
    method: init.method ?? (init.json === undefined ? 'GET' : 'POST'),
    headers,
    body: init.json === undefined ? undefined : JSON.stringify(init.json),
  });
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status} ${await response.text()}`);
  const text = await response.text();
  return (text ? JSON.parse(text) : null) as T;
}

export async function tokenFor(username: string, password: string): Promise<string> {
  const answer = await serverCall<{ token: string }>('/api/auth/login', {
    json: { username, password },
  });
  return answer.token;
}

export interface DemoAccount {
  username: string;
  password: string;
}

export const ADMIN: DemoAccount = { username: 'admin', password: 'Admin#2026' };
export const MEMBER: DemoAccount = { username: 'sunjie', password: 'Member#2026' };
export const COUNSELLOR: DemoAccount = { username: 'zhoumin', password: 'Counsel#2026' };

export const tokenOf = (account: DemoAccount) => tokenFor(account.username, account.password);

/** The test controls of the club-server double this run started. */
export const controls = () => testControls(serverUrl());

/** What the page sent to one path (query left out), oldest first, without the browser's preflights. */
export async function requestsTo(path: string): Promise<JournalEntry[]> {
  const recorded = await controls().requests(path);
  return recorded.filter((request) => request.method !== 'OPTIONS');
}

/** The next matching request(s) get the given answer instead of the normal one. */
export const injectFault = (fault: Fault) => controls().injectFault(fault);

/** Signs in through the login card and waits for the home frame. */
export async function signIn(page: Page, account: DemoAccount, { remember = true } = {}) {
  await page.goto('/');
  await page.getByLabel('用户名').fill(account.username);
  await page.getByLabel('密码').fill(account.password);
  await page.getByRole('checkbox', { name: '记住登录态' }).setChecked(remember);
  await loginButton(page).click();
  await expect(homeTabs(page)).toBeVisible();
}

/** The home frame's tab list; its presence means somebody is signed in. */
export const homeTabs = (page: Page) => page.getByRole('tablist', { name: '主导航' });

/** The login card's submit button; its presence means nobody is signed in. */
export const loginButton = (page: Page) => page.getByRole('button', { name: '登 录' });

/** A work's card in the library: a button whose name starts with the work's title. */
const workCard = (page: Page, title: string) =>
  page.getByRole('button', { name: new RegExp(`^${escapeRegExp(title)}\\s`) });

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** Finds a work in the library by its title and opens its detail. */
export async function openWork(page: Page, title: string) {
  await page.getByRole('textbox', { name: '全局关键词搜索' }).fill(title);
  await workCard(page, title).click();
  await expect(page.getByRole('button', { name: '← 返回作品库' })).toBeVisible();
}

/** Points the interface at the test server once; later reloads keep whatever the page stored. */
export async function pointAtServer(page: Page) {
  await page.addInitScript((url) => {
    if (localStorage.getItem('glm.baseURL') === null) localStorage.setItem('glm.baseURL', url);
  }, serverUrl());
}

export const test = base.extend({
  page: async ({ page }, use) => {
    await controls().reset();
    await pointAtServer(page);
    await use(page);
  },
});

export { expect };
