import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { shellForFile } from './webdriver.js';

const app = shellForFile();

// Writes `size` bytes of the pattern (i * 31) & 255 through invokeBytes and answers the result
// and the SHA-256 of what the page sent.
function writeFromPage(target, size) {
  return app.shell.execute(
    `const [target, size] = arguments;
     const bytes = new Uint8Array(size);
     for (let i = 0; i < size; i++) bytes[i] = (i * 31) & 255;
     const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
     const result = await window.__GEARLOOM__.invokeBytes('fs.write_file', bytes,
       { path: encodeURIComponent(target) });
     return { result, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };`,
    target,
    size,
  );
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

test('a file write lands on disk with exactly the bytes, at a path with spaces and Chinese', async () => {
  const folder = path.join(app.home.folder, '下载 文件');
  await mkdir(folder);
  const target = path.join(folder, '作品 附件（终版）.bin');
  const { result, sha256: sent } = await writeFromPage(target, 1024);
  assert.equal(result, null);
  const written = await readFile(target);
  assert.equal(written.length, 1024);
  assert.equal(sha256(written), sent);
});

test('writing onto a longer file replaces its whole content', async () => {
  const target = path.join(app.home.folder, 'replaced.bin');
  await writeFile(target, Buffer.alloc(4096, 0x41));
  const { sha256: sent } = await writeFromPage(target, 10);
  const written = await readFile(target);
  assert.equal(written.length, 10);
  assert.equal(sha256(written), sent);
});

test('a 50 MB body arrives whole', async () => {
  const target = path.join(app.home.folder, 'large.bin');
  const size = 50 * 1024 * 1024;
  const { sha256: sent } = await writeFromPage(target, size);
  const written = await readFile(target);
  assert.equal(written.length, size);
  assert.equal(sha256(written), sent);
});

test('a path that cannot be opened fails with a text naming the path', async () => {
  const target = path.join(app.home.folder, 'no such folder', 'x.bin');
  const message = await app.shell.execute(
    `const [target] = arguments;
     return window.__GEARLOOM__.invokeBytes('fs.write_file', new Uint8Array([1]), { path: encodeURIComponent(target) })
       .then(() => 'written', (error) => error.message);`,
    target,
  );
  assert.ok(message.includes(target), message);
});
