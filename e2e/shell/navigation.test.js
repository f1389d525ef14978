import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';
import { shellForFile } from './webdriver.js';

const app = shellForFile();

test('a file dropped on the page outside its drop areas is refused by the page itself', async () => {
  const refused = await app.shell.execute(`
    const transfer = new DataTransfer();
    transfer.items.add(new File(['x'], 'dropped.png', { type: 'image/png' }));
    return ['dragover', 'drop'].map((type) => {
      const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    });`);
  assert.deepEqual(refused, [true, true]);
});

test('the web view never leaves the packaged pages, whatever address it is sent to', async () => {
  // A mark in the page's memory: a reload or another document would lose it.
  // A page that answers, so a refused navigation cannot pass for a failed load.
  const server = createServer((_request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end('<title>elsewhere</title>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const elsewhere = `http://127.0.0.1:${server.address().port}/`;
  try {
    await app.shell.execute('window.stillHere = true;');
    for (const address of ['file:///etc/hosts', elsewhere, 'data:text/html,x']) {
      await app.shell.execute(`location.href = ${JSON.stringify(address)};`);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const page = await app.shell.execute('return [location.href, window.stillHere === true];');
      assert.deepEqual(page, ['gearloom://localhost/index.html', true], address);
    }
  } finally {
    server.close();
  }
});
