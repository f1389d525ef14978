import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { GEARLOOM_BINARY, temporaryHome } from './webdriver.js';
import { waitForWindow, windowsTitled } from './x11.js';

const run = promisify(execFile);

// Started as a member starts it, without WebDriver: only such starts claim the session's name.
function start(home) {
  const child = spawn(GEARLOOM_BINARY, [], {
    env: { ...process.env, ...home.env },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const ended = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  return { child, ended };
}

let home;
let first;
// Minimising needs a window manager; this file runs its own and ends it, so the other files see
// the bare display they expect.
let windowManager;

before(async () => {
  windowManager = spawn('openbox', [], { stdio: 'ignore' });
  home = await temporaryHome();
  first = start(home);
  await waitForWindow('Gearloom');
});

after(async () => {
  first?.child.kill();
  await first?.ended;
  windowManager?.kill();
  await home?.remove();
});

test('a second start hands over to the running window and ends at once with status 0', async () => {
  const [window] = await windowsTitled('Gearloom');
  await run('xdotool', ['windowminimize', '--sync', window]);
  assert.deepEqual(await windowsTitled('Gearloom'), []);
  const began = Date.now();
  const second = start(home);
  const code = await Promise.race([
    second.ended,
    new Promise((resolve) => setTimeout(() => resolve('still running'), 2000)),
  ]);
  if (code === 'still running') second.child.kill();
  assert.equal(code, 0);
  assert.ok(Date.now() - began < 2000);
  // The first instance goes on with its one window, shown again.
  assert.equal(await waitForWindow('Gearloom'), window);
  assert.equal(first.child.exitCode, null);
});
