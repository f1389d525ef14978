// Search → cards painted in the real executable, typed with real keys into the window: from the
// input event of the last key until the first frame after the grid shows only matching cards. The
// required typing delay is inside.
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

async function typeAndWait(app, word, wanted, keys) {
  await app.execute(WATCH_IN_PAGE, word, wanted);
  await keys();
  return app.execute('return await window.__benchSearch;');
}

// One search for `word` typed into the main window, then the search cleared with real keys too.
export async function searchThroughApp(app, mainWindow, word) {
  const times = await typeAndWait(app, word, true, () => typeText(mainWindow, word));
  await typeAndWait(app, word, false, async () => {
    await pressKey(mainWindow, 'ctrl+a');
    await pressKey(mainWindow, 'BackSpace');
  });
  return times;
}
