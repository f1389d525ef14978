// Works the real window as a member does, without WebDriver: elements found the way a screen reader
// finds them (AT-SPI), then real clicks and keys. Needed where WebDriver cannot go: under
// automation the web view answers a file input itself and never shows the native chooser.
import { execFile, spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { GEARLOOM_BINARY, waitFor } from './webdriver.js';
import { pressKey, typeText, waitForWindow, windowsTitled } from './x11.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));

// Starts the executable as a member starts it, with `env` over this process's; answers the child,
// a promise of its exit and its main window once the library shows.
export async function startAsMember(env) {
  const child = spawn(GEARLOOM_BINARY, [], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  try {
    const window = await waitForWindow('Gearloom');
    await placeOf('page tab', '作品库');
    return { child, exited, window };
  } catch (error) {
    child.kill();
    await exited;
    throw error;
  }
}

// Where the element of `role` named `name` in the window titled `title` shows on screen, once it
// does (and takes input, when `enabled`); scrolled into view first.
export function placeOf(role, name, { title = 'Gearloom', enabled = false } = {}) {
  const script = path.join(here, 'accessible-place.py');
  const args = [script, title, role, name, ...(enabled ? ['enabled'] : [])];
  return waitFor(
    async () => JSON.parse((await run('/usr/bin/python3', args)).stdout),
    `a showing ${role} named ${name} in ${title}`,
  );
}

// Clicks the middle of the element with the mouse.
export async function click(role, name) {
  const { x, y, width, height } = await placeOf(role, name);
  const at = [String(Math.round(x + width / 2)), String(Math.round(y + height / 2))];
  await run('xdotool', ['mousemove', '--sync', ...at, 'click', '1']);
}

// Clicks the field and types `text` into it.
export async function fillIn(window, role, name, text) {
  await click(role, name);
  await typeText(window, text);
}

// Answers the native file chooser with `file` typed into its location field.
export async function chooseInChooser(file) {
  const chooser = await waitForWindow('Open');
  await pressKey(chooser, 'ctrl+l');
  await typeText(chooser, file);
  // The chooser takes the typed name once it has looked it up, which its button shows.
  await placeOf('push button', 'Open', { title: 'Open', enabled: true });
  await pressKey(chooser, 'Return');
  await waitFor(async () => !(await windowsTitled('Open')).includes(chooser), 'the chooser to close');
}

// Fills in the upload wizard's first step, chooses `file` in the native chooser as the attachment
// of the `kind` of knowledge (its label, e.g. "机械结构") and moves on to the last step, where
// "确认提交" waits.
export async function wizardUpToSubmit(window, { title, intro, kind, file }) {
  await click('push button', '+ 上传作品');
  await fillIn(window, 'entry', '作品名称', title);
  await fillIn(window, 'entry', '一句话简介', intro);
  await click('push button', '下一步');
  await click('push button', `+ 选择附件：${kind}`);
  await chooseInChooser(file);
  await click('push button', '下一步');
}
