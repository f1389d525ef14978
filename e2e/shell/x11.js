// Looks at the shell's windows from outside, the way a window manager would (xdotool, xprop).
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { waitFor } from './webdriver.js';

const run = promisify(execFile);

async function output(command, args) {
  const { stdout } = await run(command, args);
  return stdout.trim();
}

// Visible top-level windows whose title is exactly `title`.
export async function windowsTitled(title) {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const found = await run('xdotool', ['search', '--onlyvisible', '--name', `^${escaped}$`]).then(
    ({ stdout }) => stdout.split('\n').filter(Boolean),
    () => [],
  );
  return found;
}

export async function geometry(windowId) {
  const text = await output('xdotool', ['getwindowgeometry', '--shell', windowId]);
  const value = (key) => Number(text.match(new RegExp(`^${key}=(\\d+)$`, 'm'))[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

export function windowName(windowId) {
  return output('xdotool', ['getwindowname', windowId]);
}

export async function screenSize() {
  const [width, height] = (await output('xdotool', ['getdisplaygeometry'])).split(' ').map(Number);
  return { width, height };
}

// The size limits the window gives the window manager (WM_NORMAL_HINTS).
export async function sizeHints(windowId) {
  const text = await output('xprop', ['-id', windowId, 'WM_NORMAL_HINTS']);
  const minimum = text.match(/program specified minimum size: (\d+) by (\d+)/);
  const maximum = text.match(/program specified maximum size: (\d+) by (\d+)/);
  return {
    minimum: minimum && { width: Number(minimum[1]), height: Number(minimum[2]) },
    maximum: maximum && { width: Number(maximum[1]), height: Number(maximum[2]) },
  };
}

// Focuses the window and types the key as real input: GTK ignores keys sent to a window as
// synthetic events, and under Xvfb no window manager moves the focus.
export async function pressKey(windowId, key) {
  await run('xdotool', ['windowfocus', '--sync', windowId]);
  await run('xdotool', ['key', key]);
}

// The one visible window with this title that is not one of `except`.
export function waitForWindow(title, { except = [], timeoutMs, intervalMs } = {}) {
  return waitFor(
    async () => {
      const found = (await windowsTitled(title)).filter((id) => !except.includes(id));
      return found.length === 1 ? found[0] : null;
    },
    `a window titled ${title}`,
    { timeoutMs, intervalMs },
  );
}

// Types the text as real key presses into the focused window.
export async function typeText(windowId, text) {
  await run('xdotool', ['windowfocus', '--sync', windowId]);
  await run('xdotool', ['type', '--delay', '20', text]);
}
