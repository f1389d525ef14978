// The web view's own context menu: whatever the native menu holds, the page offers it only on
// text fields and over selected text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { shellForFile } from './webdriver.js';

const app = shellForFile();

test('the context menu is offered on text fields and selected text, nowhere else', async () => {
  const offered = await app.shell.execute(`
    const until = async (find) => {
      for (let tries = 0; tries < 100; tries += 1) {
        const found = find();
        if (found) return found;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      throw new Error('the login card did not appear');
    };
    const field = await until(() => document.querySelector('input:not([type="checkbox"])'));
    const heading = await until(() => document.querySelector('h1, h2'));
    const menuOffered = (target) =>
      target.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 }));
    getSelection().removeAllRanges();
    const results = {
      field: menuOffered(field),
      heading: menuOffered(heading),
      page: menuOffered(document.body),
    };
    getSelection().selectAllChildren(heading);
    results.selectedHeading = menuOffered(heading);
    getSelection().removeAllRanges();
    return results;`);
  assert.deepEqual(offered, { field: true, heading: false, page: false, selectedHeading: true });
});
