// Every tab as a member, a counsellor and an administrator while the club server fails at random:
// before each step the next API request gets a fault drawn from a seeded generator (a 500, a
// dropped connection, a body cut off, a record of the wrong shape, latency, a 401 in the middle
// of an action). After every step, once each of its requests is answered: no uncaught error in the
// page, nothing left busy longer than the time limit allows, a failed question stays in the
// conversation, and the window gets back to a working screen through "重试", a tab, or the login
// card after a 401.
// GEARLOOM_CHAOS_SEED and GEARLOOM_CHAOS_STEPS choose the run (`make chaos SEED=… STEPS=…`).
import type { Locator, Page, Request } from '@playwright/test';
import type { Fault } from '../../devserver/lib/testing/controls-client.js';
import {
  ADMIN,
  COUNSELLOR,
  MEMBER,
  controls,
  expect,
  homeTabs,
  injectFault,
  loginButton,
  signIn,
  test,
  type DemoAccount,
} from './fixtures';

const SEED = Number(process.env.GEARLOOM_CHAOS_SEED ?? 20261216);
const STEPS = Number(process.env.GEARLOOM_CHAOS_STEPS ?? 7);
// The interface's time limit for an answer to begin, and the margin a busy machine needs.
const ANSWER_LIMIT_MS = 20_000;
const SETTLE_MS = ANSWER_LIMIT_MS + 10_000;
// How long the page must have had no request open before its last answer counts as handled (as
// Playwright's own "networkidle" waits).
const QUIET_MS = 500;

const TABS = ['作品库', 'AI 助手', '综测', '我的'];
const BUSY = /^(加载中…|提交中…|下载中…|发送中…|保存中…|请稍候…|正在检索项目库…)$/;

/** mulberry32: a small generator whose whole sequence follows from the seed. */
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n: number) => Math.floor(next() * n),
    pick<T>(items: readonly (readonly [number, T])[]): T {
      const total = items.reduce((sum, [weight]) => sum + weight, 0);
      let point = next() * total;
      for (const [weight, item] of items) {
        point -= weight;
        if (point < 0) return item;
      }
      return items[items.length - 1][1];
    },
  };
}

type Draw = ReturnType<typeof generator>;

const ANY_API = '/api/*';
const FAULTS: readonly (readonly [number, Fault & { name: string }])[] = [
  [3, { name: '500', path: ANY_API, status: 500 }],
  [3, { name: 'dropped connection', path: ANY_API, drop: true }],
  [2, { name: 'wrong-shaped record', path: ANY_API, status: 200, body: { items: 'x', id: '1' } }],
  [
    2,
    {
      name: 'cut-off body',
      path: ANY_API,
      status: 200,
      body: '{"items": [{"id": 1, "title": "',
      contentType: 'application/json',
    },
  ],
  [2, { name: 'latency', path: ANY_API, delayMs: 1500 }],
  [2, { name: '401', path: ANY_API, status: 401, body: { detail: '登录已过期' } }],
  [1, { name: 'latency past the time limit', path: ANY_API, delayMs: ANSWER_LIMIT_MS + 2000 }],
];

type Action = (page: Page, draw: Draw) => Promise<void>;

function openTab(name: string): Action {
  const open: Action = async (page) => {
    await homeTabs(page).getByRole('tab', { name }).click({ timeout: SETTLE_MS });
  };
  Object.defineProperty(open, 'name', { value: `opening ${name}` });
  return open;
}

const chooseTab: Action = (page, draw) => openTab(TABS[draw.below(TABS.length)])(page, draw);

const refresh: Action = async (page, draw) => {
  const buttons = page.getByRole('button', { name: /^(刷新|重试)$/ });
  const count = await buttons.count();
  if (count === 0) return chooseTab(page, draw);
  await pressIfStillThere(buttons.nth(draw.below(count)));
};

/** A "重试" or "刷新" may go by itself when its load ends meanwhile: then there is nothing to press. */
async function pressIfStillThere(button: Locator) {
  await button.click({ timeout: 5_000 }).catch(async (error: unknown) => {
    if (await button.isVisible()) throw error;
  });
}

// A typed question that fails must stay in the conversation for the member to see and ask again.
const ask: Action = async (page, draw) => {
  await homeTabs(page).getByRole('tab', { name: 'AI 助手' }).click();
  const question = `底盘怎么做 ${draw.below(1000)}`;
  const box = page.getByRole('textbox', { name: '问题' });
  await box.fill(question);
  await page.getByRole('button', { name: '发送' }).click();
  await expect(
    page.getByRole('log', { name: '对话' }).getByText(question).or(loginButton(page)),
  ).toBeVisible({ timeout: SETTLE_MS });
};

const ACTIONS: readonly (readonly [number, Action])[] = [
  [4, chooseTab],
  [2, refresh],
  [1, ask],
];

/** Whether every request the page made to the club server has been answered, a while ago. */
function serverRequestsOf(page: Page): { quiet: () => boolean } {
  const open = new Set<Request>();
  let lastChange = Date.now();
  page.on('request', (request) => {
    if (!new URL(request.url()).pathname.startsWith('/api/')) return;
    open.add(request);
    lastChange = Date.now();
  });
  const ended = (request: Request) => {
    if (open.delete(request)) lastChange = Date.now();
  };
  page.on('requestfinished', ended);
  page.on('requestfailed', ended);
  return { quiet: () => open.size === 0 && Date.now() - lastChange >= QUIET_MS };
}

type ServerRequests = ReturnType<typeof serverRequestsOf>;

/**
 * The step has settled: every request it caused is answered, within the time limit (an answer
 * still on its way, such as a 401 that signs out, would otherwise change the screen under the next
 * step), and nothing is left busy: no busy label, spinner or placeholder.
 */
async function expectSettled(page: Page, requests: ServerRequests) {
  await expect
    .poll(requests.quiet, { message: 'every request answered', timeout: SETTLE_MS })
    .toBe(true);
  await expect(page.getByText(BUSY)).toHaveCount(0, { timeout: SETTLE_MS });
  await expect(page.locator('.spinner:visible, .sk-card:visible')).toHaveCount(0, {
    timeout: SETTLE_MS,
  });
}

/**
 * Signs in and waits for the home frame's first loads: a fault meant for the next step must not
 * fall on one of them.
 */
async function signInSettled(page: Page, requests: ServerRequests, account: DemoAccount) {
  await signIn(page, account);
  await expectSettled(page, requests);
}

/** With the server well again, the window gets back to a working screen. */
async function expectRecovers(page: Page, requests: ServerRequests, account: DemoAccount) {
  await controls().clearFaults();
  if (await loginButton(page).isVisible()) {
    await signInSettled(page, requests, account);
    return;
  }
  const retry = page.getByRole('button', { name: '重试' });
  for (let round = 0; round < 5 && (await retry.count()) > 0; round += 1) {
    await pressIfStillThere(retry.first());
    await expectSettled(page, requests);
  }
  await expect(retry).toHaveCount(0);
  await expect(homeTabs(page)).toBeVisible();
}

for (const [role, account] of [
  ['member', MEMBER],
  ['counsellor', COUNSELLOR],
  ['administrator', ADMIN],
] as const) {
  test(`as ${role}, every step under a random fault ends in a working screen (seed ${SEED})`, async ({
    page,
  }) => {
    test.setTimeout(60_000 + STEPS * 2 * SETTLE_MS);
    const draw = generator(SEED + account.username.length * 7919);
    const pageErrors: string[] = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    const requests = serverRequestsOf(page);
    await signInSettled(page, requests, account);
    for (let step = 1; step <= STEPS; step += 1) {
      const fault = draw.pick(FAULTS);
      // The first steps go through every tab once; then any action.
      const action = step <= TABS.length ? openTab(TABS[step - 1]) : draw.pick(ACTIONS);
      await test.step(`seed ${SEED}, step ${step}: ${fault.name} during ${action.name}`, async () => {
        const { name: _name, ...injected } = fault;
        await injectFault(injected);
        // A 401 may already have reached a request the page made of its own accord.
        if (await homeTabs(page).isVisible()) await action(page, draw);
        await expectSettled(page, requests);
        expect(pageErrors, 'no uncaught error in the page').toEqual([]);
        await expectRecovers(page, requests, account);
        expect(pageErrors, 'no uncaught error in the page').toEqual([]);
      });
    }
  });
}
