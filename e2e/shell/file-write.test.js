// The file write and the streamed download save only where the member chose in the save dialog:
// a script in the page can neither pick a path of its own nor use a chosen path twice.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { mkdir, readdir, readFile, stat, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { homedir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { testControls } from '../../devserver/lib/testing/controls-client.js';
import { MEMBER, startClubServer } from './app-flows.js';
import { shellForFile, waitFor } from './webdriver.js';
import { pressKey, typeText, waitForWindow, windowsTitled } from './x11.js';

const downloadsOf = (home) => path.join(home.folder, 'Downloads');

const app = shellForFile({
  // The desktop's download folder, where the save dialog must open.
  async prepare(home) {
    await mkdir(downloadsOf(home), { recursive: true });
    await mkdir(home.env.XDG_CONFIG_HOME, { recursive: true });
    await writeFile(
      path.join(home.env.XDG_CONFIG_HOME, 'user-dirs.dirs'),
      `XDG_DOWNLOAD_DIR="${downloadsOf(home)}"\n`,
    );
  },
});

// Answers the open save dialog with `name` typed (a bare name lands in the folder the dialog
// opened in), confirming the replacement of an existing file when asked to.
async function answerDialog(name, { replacing = false } = {}) {
  const dialog = await waitForWindow('Save As');
  await pressKey(dialog, 'ctrl+a');
  await typeText(dialog, name);
  await pressKey(dialog, 'Return');
  if (replacing) {
    // GTK asks inside the dialog before replacing an existing file; "_Replace" answers it.
    await new Promise((resolve) => setTimeout(resolve, 500));
    await pressKey(dialog, 'alt+r');
  }
  await waitFor(async () => !(await windowsTitled('Save As')).includes(dialog), 'the dialog');
}

// Opens the save dialog from the page and answers it with `name`; gives the path the page received.
async function chooseInDialog(name) {
  await app.shell.execute(`
    window.e2eChosen = window.__GEARLOOM__.invoke('dialog.save', { options: { defaultPath: 'x.bin' } });`);
  await answerDialog(name);
  return app.shell.execute('return await window.e2eChosen;');
}

// Writes `size` bytes of the pattern (i * 31) & 255 through invokeBytes; answers the result or the
// error text, and the SHA-256 of what the page sent.
function writeFromPage(target, size, options) {
  return app.shell.execute(
    `const [target, size, options] = arguments;
     const bytes = new Uint8Array(size);
     for (let i = 0; i < size; i++) bytes[i] = (i * 31) & 255;
     const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
     const headers = { path: encodeURIComponent(target) };
     if (options) headers.options = options;
     const result = await window.__GEARLOOM__.invokeBytes('fs.write_file', bytes, headers)
       .catch((error) => ({ refused: error.message }));
     return { result, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };`,
    target,
    size,
    options,
  );
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const exists = (file) => stat(file).then(() => true, () => false);

test('the save dialog opens in the download folder and its path takes one whole write', async () => {
  const chosen = await chooseInDialog('saved report.bin');
  assert.equal(chosen, path.join(downloadsOf(app.home), 'saved report.bin'));
  // Page-chosen options are ignored: the file is created whole, never appended to.
  const { result, sha256: sent } = await writeFromPage(chosen, 1024, '{"append":true}');
  assert.equal(result, null);
  assert.equal(sha256(await readFile(chosen)), sent);

  const again = await writeFromPage(chosen, 10);
  assert.match(again.result.refused, /was not chosen in the save dialog/);
  assert.equal((await readFile(chosen)).length, 1024);
});

test('a script cannot write where the member chose nothing', async () => {
  const home = homedir();
  const before = await readFile(path.join(home, '.bashrc')).catch(() => null);
  const chosen = await chooseInDialog('chosen.bin');
  const folder = path.dirname(chosen);
  for (const target of [
    path.join(home, '.bashrc'),
    'relative.bin',
    // Written out by hand: path.join would resolve the "..".
    `${folder}/../escaped.bin`,
    `${folder}/sub/../chosen.bin`,
  ]) {
    const { result } = await writeFromPage(target, 4);
    assert.match(result?.refused ?? '', /was not chosen in the save dialog/, target);
  }
  assert.deepEqual(await readFile(path.join(home, '.bashrc')).catch(() => null), before);
  assert.equal(await exists(path.join(path.dirname(folder), 'escaped.bin')), false);
  assert.equal(await exists(chosen), false, 'the chosen path is not used by another path');
});

test('a 50 MB body arrives whole at the chosen path', async () => {
  const chosen = await chooseInDialog('large.bin');
  const size = 50 * 1024 * 1024;
  const { result, sha256: sent } = await writeFromPage(chosen, size);
  assert.equal(result, null);
  const written = await readFile(chosen);
  assert.equal(written.length, size);
  assert.equal(sha256(written), sent);
});

// Points the shell's fetcher at `server`, signed in as the member, as the interface does.
async function connectShell(server) {
  const token = await server.tokenOf(MEMBER);
  await app.shell.execute(
    `const [address, token] = arguments;
     await window.__GEARLOOM__.invoke('club.server', { address });
     await window.__GEARLOOM__.invoke('club.token', { token });`,
    server.url,
    token,
  );
  return token;
}

// Starts a download of `url` from the page; its head, or the refusal's text.
function startDownload(url, extra = {}) {
  return app.shell.execute(
    `const [url, extra] = arguments;
     return await window.__GEARLOOM__.invoke('download.start', { url, ...extra })
       .then((head) => ({ id: head.id, status: head.status }), (error) => ({ refused: error.message }));`,
    url,
    extra,
  );
}

// Saves the held download `id`: the shell's own dialog opens and is answered with `name`; gives
// the shell's answer.
async function saveDownload(id, name, options) {
  await app.shell.execute(
    `window.e2eSaved = window.__GEARLOOM__.invoke('download.save', { id: arguments[0], name: 'x.bin' })
       .catch((error) => ({ refused: error.message }));`,
    id,
  );
  await answerDialog(name, options);
  return app.shell.execute('return await window.e2eSaved;');
}

test('the shell fetches only from the club server, and a held download is saved only by its dialog', async () => {
  const server = await startClubServer();
  try {
    await connectShell(server);
    const elsewhere = await startDownload('http://127.0.0.2:9/api/granules/8/file', {
      authorization: 'Bearer stolen',
    });
    assert.match(elsewhere.refused, /is not on the club server/);

    const head = await startDownload(`${server.url}/api/granules/8/file`);
    assert.equal(head.status, 200, 'the shell sent the member\'s token itself');
    const saved = await saveDownload(head.id, 'granule.bin');
    const target = path.join(downloadsOf(app.home), 'granule.bin');
    assert.deepEqual(saved, { saved: target });
    assert.ok((await readFile(target)).length > 0);
  } finally {
    await server.close();
  }
});

test('a download cut off over an existing file leaves the original and nothing else', async () => {
  const server = await startClubServer();
  try {
    const controls = testControls(server.url);
    await connectShell(server);
    const original = 'the member\'s own thesis, which must survive';
    const target = path.join(downloadsOf(app.home), 'thesis.docx');
    await writeFile(target, original);

    await controls.injectFault({ path: '/api/granules/8/file', cutAfter: 10 });
    const head = await startDownload(`${server.url}/api/granules/8/file`);
    assert.equal(head.status, 200);
    const saved = await saveDownload(head.id, 'thesis.docx', { replacing: true });
    assert.ok(saved.interrupted, `reported as cut off, not saved: ${JSON.stringify(saved)}`);
    assert.equal(await readFile(target, 'utf8'), original);
    const leftovers = (await readdir(downloadsOf(app.home))).filter((name) => name.startsWith('.'));
    assert.deepEqual(leftovers, [], 'no temporary file is left beside it');
  } finally {
    await server.close();
  }
});

test('a download the shell fetches gives up on a silent server and keeps nothing of it', async () => {
  const server = await startClubServer();
  try {
    const controls = testControls(server.url);
    await connectShell(server);
    const url = `${server.url}/api/granules/8/file`;

    await controls.injectFault({ path: '/api/granules/8/file', delayMs: 3000 });
    assert.deepEqual(await startDownload(url, { answerMs: 500 }), {
      refused: 'the server sent nothing for 500 ms',
    });

    await controls.injectFault({
      path: '/api/granules/8/file',
      status: 200,
      body: 'y'.repeat(64),
      contentType: 'application/octet-stream',
      dripMs: 2000,
    });
    const head = await startDownload(url, { idleMs: 500 });
    assert.equal(head.status, 200);
    const saved = await saveDownload(head.id, 'silent.bin');
    assert.deepEqual(saved, { interrupted: 'the server sent nothing for 500 ms' });
    assert.equal(await exists(path.join(downloadsOf(app.home), 'silent.bin')), false);
  } finally {
    await server.close();
  }
});

// A server of one answer, `body` with its length, handed to the connection a piece at a time as
// the connection takes it; it tells how much the connection has taken, whether all of it, and
// whether the connection closed before.
async function startBodyServer(body) {
  const sending = { taken: 0, all: false, cutShort: false };
  const piece = 256 * 1024;
  const server = createServer((_request, response) => {
    response.writeHead(200, {
      'Content-Type': 'application/octet-stream',
      'Content-Length': body.length,
    });
    response.on('close', () => (sending.cutShort = !sending.all));
    let offset = 0;
    const pump = () => {
      while (offset < body.length) {
        const chunk = body.subarray(offset, offset + piece);
        offset += chunk.length;
        const more = response.write(chunk, () => (sending.taken += chunk.length));
        if (!more) return void response.once('drain', pump);
      }
      response.end(() => (sending.all = true));
    };
    pump();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    sending,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

const READ_AHEAD = 32 * 1024 * 1024;
// Past what the read ahead and both ends' socket buffers can hold together.
const PAST_READ_AHEAD = 96 * 1024 * 1024;

// Starts a download of `body` from its own server and opens the save dialog for it; gives the
// server once the body has been read ahead with the dialog still open.
async function readAheadWhileChoosing(body, idleMs) {
  const server = await startBodyServer(body);
  await app.shell.execute(
    `await window.__GEARLOOM__.invoke('club.server', { address: arguments[0] });`,
    server.url,
  );
  const head = await startDownload(`${server.url}/api/granules/8/file`, { idleMs });
  assert.equal(head.status, 200);
  await app.shell.execute(
    `window.e2eSaved = window.__GEARLOOM__.invoke('download.save', { id: arguments[0], name: 'x.bin' })
       .catch((error) => ({ refused: error.message }));`,
    head.id,
  );
  await waitForWindow('Save As');
  await waitFor(() => server.sending.taken >= READ_AHEAD, 'the read ahead while the dialog is open');
  return server;
}

test('the body is read ahead while the dialog is open, the server then waits, and every byte lands after the choice', async () => {
  const body = randomBytes(PAST_READ_AHEAD);
  const idleMs = 500;
  const server = await readAheadWhileChoosing(body, idleMs);
  try {
    // The member takes longer than the server may stay silent during a read.
    await new Promise((resolve) => setTimeout(resolve, 3 * idleMs));
    assert.equal(server.sending.all, false, 'reading stopped: the server waits on the connection');
    const written = (await readdir(downloadsOf(app.home))).filter(
      (name) => name.startsWith('.') || name === 'ahead.bin',
    );
    assert.deepEqual(written, [], 'nothing written before the choice');

    await answerDialog('ahead.bin');
    const target = path.join(downloadsOf(app.home), 'ahead.bin');
    assert.deepEqual(await app.shell.execute('return await window.e2eSaved;'), { saved: target });
    assert.equal(sha256(await readFile(target)), sha256(body));
  } finally {
    await server.close();
  }
});

test('a cancelled dialog drops what was read ahead and ends the connection', async () => {
  const server = await readAheadWhileChoosing(Buffer.alloc(PAST_READ_AHEAD, 7), 20000);
  try {
    await pressKey(await waitForWindow('Save As'), 'Escape');
    assert.equal(await app.shell.execute('return await window.e2eSaved;'), null);
    await waitFor(() => server.sending.cutShort, 'the connection to end');
    assert.equal(server.sending.all, false);
    const leftovers = (await readdir(downloadsOf(app.home))).filter((name) => name.startsWith('.'));
    assert.deepEqual(leftovers, [], 'nothing written');
  } finally {
    await server.close();
  }
});
