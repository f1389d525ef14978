import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { shellForFile } from './webdriver.js';
import { geometry, screenSize, sizeHints, waitForWindow, windowName } from './x11.js';

const app = shellForFile();
let windowId;

before(async () => {
  windowId = await waitForWindow('Gearloom');
});

test('the window opens at 1100 × 850, centred on the screen', async () => {
  const screen = await screenSize();
  const { x, y, width, height } = await geometry(windowId);
  assert.deepEqual({ width, height }, { width: 1100, height: 850 });
  assert.ok(Math.abs(x - (screen.width - width) / 2) <= 1, `x = ${x}`);
  assert.ok(Math.abs(y - (screen.height - height) / 2) <= 1, `y = ${y}`);
});

test('the window cannot be made smaller than 900 × 700 and has no maximum size', async () => {
  const hints = await sizeHints(windowId);
  assert.deepEqual(hints.minimum, { width: 900, height: 700 });
  assert.equal(hints.maximum, null);
});

test('the window keeps its title after the page changes the document title', async () => {
  // Set and read in one script: the interface may itself retitle the page when settings arrive.
  const pageTitle = await app.shell.execute(
    'document.title = "机器人竞赛俱乐部"; return document.title;',
  );
  assert.equal(pageTitle, '机器人竞赛俱乐部');
  for (let look = 0; look < 5; look += 1) {
    assert.equal(await windowName(windowId), 'Gearloom');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
});

test('the packaged document, scripts, style sheet and icon come from the internal origin', async () => {
  const loaded = await app.shell.execute(`
    const urls = [
      location.href,
      document.querySelector('link[rel="icon"]').href,
      document.querySelector('script:not([type])').src,
      document.querySelector('script[type="module"]').src,
      document.querySelector('link[rel="stylesheet"]').href,
    ];
    const responses = await Promise.all(urls.map(async (url) => {
      const response = await fetch(url);
      return { url, status: response.status, type: response.headers.get('content-type') };
    }));
    return {
      origin: location.origin,
      secure: window.isSecureContext,
      // The views have drawn over the screens the document carries, which lose their marks.
      mounted:
        document.getElementById('root').childElementCount > 0 &&
        document.querySelector('[data-entry-part]') === null,
      responses,
    };`);
  assert.equal(loaded.origin, 'gearloom://localhost');
  assert.equal(loaded.secure, true);
  assert.equal(loaded.mounted, true);
  const types = Object.fromEntries(
    loaded.responses.map(({ url, type }) => [url.replace(/.*\./, ''), type]),
  );
  assert.deepEqual(types, {
    html: 'text/html',
    svg: 'image/svg+xml',
    js: 'text/javascript',
    css: 'text/css',
  });
  for (const { url, status } of loaded.responses) assert.equal(status, 200, url);
  const missing = await app.shell.execute('return (await fetch("/no-such-file.js")).status;');
  assert.equal(missing, 404);
});
