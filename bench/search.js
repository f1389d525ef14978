// Search → cards painted in the real executable, typed with real keys into the window: from the
// input event of the last key until the first frame after the grid shows only matching cards. The
// required typing delay is inside.
import { chromium } from '@playwright/test';
import { pressKey, typeText } from '../e2e/shell/x11.js';

// Waits in the page for the grid to show only matching cards (or, with `wanted` false, none),
// then for the next frame; resolves with the time since the last input event and since the end of
// the answer that brought the cards.
const WATCH_IN_PAGE = `
  const [word, wanted] = arguments;
  const input = document.querySelector('input[aria-label="全局关键词搜索"]');
  input.focus();
  performance.clearResourceTimings();
  const typing = new AbortController();
  let lastKey = performance.now();
  input.addEventListener('input', () => (lastKey = performance.now()), { signal: typing.signal });
  const titles = () =>
    [...document.querySelectorAll('.project-card .card-title')].map((t) => t.textContent);
  const settled = () => {
    const shown = titles();
    return shown.length > 0 && shown.every((title) => title.includes(word)) === wanted;
  };
  window.__benchSearch = new Promise((resolve, reject) => {
    setTimeout(() => reject(new Error('the grid never settled')), 30000);
    const observer = new MutationObserver(() => {
      if (!settled()) return;
      observer.disconnect();
      typing.abort();
      requestAnimationFrame(() =>
        setTimeout(() => {
          const painted = performance.now();
          const answer = performance
            .getEntriesByType('resource')
            .filter((entry) => entry.name.includes('/api/projects?'))
            .at(-1);
          resolve({ typedMs: painted - lastKey, answerMs: painted - answer.responseEnd });
        }, 0),
      );
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
`;

// Runs WATCH_IN_PAGE, types with `keys`, and waits for the page's answer; `run` executes a
// script body with its arguments in the page.
async function typeAndWait(run, word, wanted, keys) {
  await run(WATCH_IN_PAGE, word, wanted);
  await keys();
  return run('return await window.__benchSearch;');
}

// One search for `word` typed into the main window, then the search cleared with real keys too.
export async function searchThroughApp(app, mainWindow, word) {
  const run = (body, ...args) => app.execute(body, ...args);
  const times = await typeAndWait(run, word, true, () => typeText(mainWindow, word));
  await typeAndWait(run, word, false, async () => {
    await pressKey(mainWindow, 'ctrl+a');
    await pressKey(mainWindow, 'BackSpace');
  });
  return times;
}

// The same interface in Chromium (a window of its own on the bench's screen), signed in to the
// same double; its keys go through the browser's own input pipeline.
export async function openChromiumPeer({ interfaceUrl, serverUrl, account }) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: false,
    args: ['--no-sandbox', '--no-first-run', '--window-size=1100,850'],
  });
  const page = await browser.newPage({ viewport: { width: 1100, height: 850 } });
  await page.addInitScript((url) => localStorage.setItem('glm.baseURL', url), serverUrl);
  await page.goto(interfaceUrl);
  await page.getByLabel('用户名').fill(account.username);
  await page.getByLabel('密码').fill(account.password);
  await page.getByRole('button', { name: '登 录' }).click();
  await page.getByRole('tablist', { name: '主导航' }).waitFor();
  const run = (body, ...args) =>
    page.evaluate(`(async function () { ${body} }).apply(null, ${JSON.stringify(args)})`);
  return {
    async search(word) {
      const times = await typeAndWait(run, word, true, () => page.keyboard.type(word));
      await typeAndWait(run, word, false, async () => {
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Backspace');
      });
      return times;
    },
    close: () => browser.close(),
  };
}
