import { test as base, expect, type Page } from '@playwright/test';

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

/** Points the interface at the test server once; later reloads keep whatever the page stored. */
async function pointAtServer(page: Page) {
  await page.addInitScript((url) => {
    if (localStorage.getItem('glm.baseURL') === null) localStorage.setItem('glm.baseURL', url);
  }, serverUrl());
}

export const test = base.extend({
  page: async ({ page }, use) => {
    await serverCall('/__test__/reset', { method: 'POST' });
    await pointAtServer(page);
    await use(page);
  },
});

export { expect };
