import assert from 'node:assert/strict';
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { shellForFile, waitFor } from './webdriver.js';

let record;

// The system's default handler for https, mailto and tel, per XDG: a script that records the
// addresses it is asked to open.
async function installRecordingHandler(home) {
  record = path.join(home.folder, 'opened.txt');
  const script = path.join(home.folder, 'record-address');
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  await chmod(script, 0o755);
  const applications = path.join(home.env.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  const schemes = ['https', 'http', 'mailto', 'tel'].map((scheme) => `x-scheme-handler/${scheme}`);
  await writeFile(
    path.join(applications, 'e2e-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${script} %u\nMimeType=${schemes.join(';')};\n`,
  );
  await mkdir(home.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(home.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    `[Default Applications]\n${schemes.map((type) => `${type}=e2e-recorder.desktop`).join('\n')}\n`,
  );
}

const opened = () =>
  readFile(record, 'utf8').then(
    (text) => text.split('\n').filter(Boolean),
    () => [],
  );

function waitForOpened(url) {
  return waitFor(async () => (await opened()).includes(url), `${url} to reach the handler`);
}

const app = shellForFile({ prepare: installRecordingHandler });

test('an https address goes to the system default handler', async () => {
  const url = 'https://club.example/privacy';
  assert.equal(
    await app.shell.execute(
      `return window.__GEARLOOM__.invoke('opener.open_url', { url: '${url}' });`,
    ),
    null,
  );
  await waitForOpened(url);
});

test('file: and ftp: addresses are refused', async () => {
  for (const url of ['file:///etc/hosts', 'ftp://club.example/work.zip']) {
    const message = await app.shell.execute(
      `return window.__GEARLOOM__.invoke('opener.open_url', { url: arguments[0] }).then(() => 'opened', (e) => e.message);`,
      url,
    );
    assert.match(message, /not allowed/, url);
  }
  assert.deepEqual(
    (await opened()).filter((url) => !url.startsWith('https://club.example/privacy')),
    [],
  );
});

test('link clicks meant for a new window go to the handler; other clicks stay in the page', async () => {
  const outcomes = await app.shell.execute(`
    const click = (attributes, init = {}) => {
      const link = Object.assign(document.createElement('a'), attributes);
      link.textContent = 'link';
      document.body.append(link);
      let prevented = null;
      const observe = (event) => { prevented = event.defaultPrevented; event.preventDefault(); };
      addEventListener('click', observe, { once: true });
      link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init }));
      removeEventListener('click', observe);
      link.remove();
      return prevented;
    };
    return {
      blankMailto: click({ href: 'mailto:feedback@gearloom.club', target: '_blank' }),
      ctrlHttps: click({ href: 'https://club.example/ctrl' }, { ctrlKey: true }),
      shiftTel: click({ href: 'tel:10086' }, { shiftKey: true }),
      plainHttps: click({ href: 'https://club.example/plain' }),
      altBlank: click({ href: 'https://club.example/alt', target: '_blank' }, { altKey: true }),
      middleBlank: click({ href: 'https://club.example/middle', target: '_blank' }, { button: 1 }),
      blankFile: click({ href: 'file:///etc/hosts', target: '_blank' }),
      blankWithoutAddress: click({ target: '_blank' }),
    };`);
  assert.deepEqual(outcomes, {
    blankMailto: true,
    ctrlHttps: true,
    shiftTel: true,
    plainHttps: false,
    altBlank: false,
    middleBlank: false,
    blankFile: false,
    blankWithoutAddress: false,
  });
  await waitForOpened('mailto:feedback@gearloom.club');
  await waitForOpened('https://club.example/ctrl');
  await waitForOpened('tel:10086');
  const all = await opened();
  for (const url of [
    'https://club.example/plain',
    'https://club.example/alt',
    'https://club.example/middle',
  ]) {
    assert.ok(!all.includes(url), url);
  }
});
