// Starts the real gearloom executable under WebKitWebDriver and drives it over WebDriver's HTTP
// protocol. Shared by the window tests in this folder; run them inside xvfb-run + dbus-run-session.
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const GEARLOOM_BINARY =
  process.env.GEARLOOM_BINARY ?? path.join(repository, 'build/gearloom');
const DRIVER = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitFor(check, what, { timeoutMs = 15000, intervalMs = 100 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
}

export { waitFor };

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

// A folder of its own for the shell's per-user data, so each test starts with an empty profile.
export async function temporaryHome() {
  const folder = await mkdtemp(path.join(tmpdir(), 'gearloom-e2e-'));
  return {
    folder,
    env: {
      XDG_DATA_HOME: path.join(folder, 'data'),
      XDG_CACHE_HOME: path.join(folder, 'cache'),
      XDG_CONFIG_HOME: path.join(folder, 'config'),
    },
    // The web view's helper processes may still be flushing caches when the session ends.
    remove: () => rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }),
  };
}

// Every file below `folder` whose bytes contain `text`. The web view's processes may still be
// renaming cache files while the folder is read, so a file that vanished meanwhile is skipped.
export async function filesHolding(folder, text) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  const holding = [];
  for (const entry of entries.filter((candidate) => candidate.isFile())) {
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    try {
      if ((await readFile(file)).includes(text)) holding.push(file);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
  }
  return holding;
}

export class Session {
  constructor(driver, base, id) {
    this.driver = driver;
    this.base = base;
    this.id = id;
  }

  async command(method, route, body) {
    const response = await fetch(`${this.base}/session/${this.id}${route}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const { error, message } = answer.value ?? {};
      throw new Error(`${method} ${route}: ${error}: ${message}`);
    }
    return answer.value;
  }

  // Runs a function body in the page; `arguments` holds args. Promises are awaited.
  execute(script, ...args) {
    return this.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (async function () { ${script} }).apply(null, Array.from(arguments).slice(0, -1)))
          .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`,
      args,
    }).then((outcome) => {
      if (!outcome.ok) throw new Error(outcome.error);
      return outcome.value;
    });
  }

  title() {
    return this.command('GET', '/title');
  }

  // Element commands. Elements are found by XPath; the answer is the element's reference.
  async find(xpath) {
    const found = await this.command('POST', '/element', { using: 'xpath', value: xpath });
    return found[ELEMENT_KEY];
  }

  async findAll(xpath) {
    const found = await this.command('POST', '/elements', { using: 'xpath', value: xpath });
    return found.map((reference) => reference[ELEMENT_KEY]);
  }

  // The one element the XPath matches, once it is displayed (or merely there, for controls that
  // pages hide behind their own buttons, like file inputs).
  waitForElement(xpath, { displayed = true, ...options } = {}) {
    return waitFor(
      async () => {
        const [element, ...others] = await this.findAll(xpath);
        if (!element || others.length > 0) return null;
        return (
          (!displayed || (await this.command('GET', `/element/${element}/displayed`))) && element
        );
      },
      `one ${displayed ? 'displayed ' : ''}element at ${xpath}`,
      options,
    );
  }

  click(element) {
    return this.command('POST', `/element/${element}/click`, {});
  }

  clear(element) {
    return this.command('POST', `/element/${element}/clear`, {});
  }

  // Types the text as keystrokes; for a file input the text is a local path.
  type(element, text) {
    return this.command('POST', `/element/${element}/value`, { text });
  }

  text(element) {
    return this.command('GET', `/element/${element}/text`);
  }

  isSelected(element) {
    return this.command('GET', `/element/${element}/selected`);
  }

  rect(element) {
    return this.command('GET', `/element/${element}/rect`);
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  // The visible part of the page as PNG bytes.
  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  url() {
    return this.command('GET', '/url');
  }

  waitForDocument() {
    return waitFor(
      () => this.execute('return document.readyState === "complete" && !!window.__GEARLOOM__;'),
      'the packaged document',
    );
  }

  async close() {
    // A session whose web process crashed may never answer.
    await fetch(`${this.base}/session/${this.id}`, {
      method: 'DELETE',
      signal: AbortSignal.timeout(5000),
    }).catch(() => {});
    await this.driver.stop();
  }
}

// Starts WebKitWebDriver and a session on the real executable started with --automation.
export async function startShell({ env = {}, args = [] } = {}) {
  const port = await freePort();
  const child = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const driver = {
    // The driver starts the executable as its child.
    pid: child.pid,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => (await fetch(`${base}/status`)).ok, 'WebKitWebDriver');
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            browserName: 'gearloom',
            'webkitgtk:browserOptions': {
              binary: GEARLOOM_BINARY,
              args: ['--automation', ...args],
            },
          },
        },
      }),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`new session: ${JSON.stringify(answer.value)}`);
    const session = new Session(driver, base, answer.value.sessionId);
    await session.waitForDocument();
    return session;
  } catch (error) {
    await driver.stop();
    throw new Error(`${error.message}\n${stderr}`, { cause: error });
  }
}

// One app in a scratch home for all the tests of the calling file: started before the first test,
// closed after the last. `prepare(home)` runs before the app starts. The answer's `shell` and
// `home` are set once the start-up hook has run.
export function shellForFile({ prepare } = {}) {
  const app = {};
  before(async () => {
    app.home = await temporaryHome();
    await prepare?.(app.home);
    app.shell = await startShell({ env: app.home.env });
  });
  after(async () => {
    await app.shell?.close();
    await app.home?.remove();
  });
  return app;
}
