// The club's branding changed from the administrators' console of the real executable: a new
// colour and name restyle the running window at once, and a logo of exactly 2 MiB chosen for the
// file input goes up and shows in the header and on the login card.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import {
  ADMIN,
  HOME_HEADER,
  LOGIN_BUTTON,
  appPerTest,
  byLabel,
  byRole,
  signIn,
} from './app-flows.js';
import { decodePng, paddedPng } from './png.js';
import { waitFor } from './webdriver.js';
import { windowsTitled } from './x11.js';

const LOGO_MAX_BYTES = 2097152;

const run = appPerTest();

async function openSettingsTab() {
  await signIn(run.app, ADMIN, { remember: false });
  await run.app.click(await run.app.find(byRole('tab', '我的')));
  const settingsTab = await run.app.waitForElement(byRole('tab', '基础设置'));
  // The lists above the console load after it shows and move it down: a click aimed before they
  // settle can land beside the tab. Clicked once the tab has kept its place for three looks.
  let last = '';
  let still = 0;
  await waitFor(async () => {
    const place = JSON.stringify(await run.app.rect(settingsTab));
    still = place === last ? still + 1 : 0;
    last = place;
    return still >= 3;
  }, 'the console in its place');
  await run.app.click(settingsTab);
  await run.app.waitForElement(byRole('button', '保存设置'));
}

async function replaceText(label, text) {
  const field = await run.app.find(byLabel(label));
  await run.app.clear(field);
  await run.app.type(field, text);
}

const imageShown = (xpath) =>
  waitFor(
    () =>
      run.app.execute(
        `const image = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;
         return !!image && image.complete && image.naturalWidth > 0;`,
        xpath,
      ),
    `a loaded image at ${xpath}`,
  );

test('a new theme colour and club name restyle the running window without a restart', async () => {
  const clubColour = '#B00020';
  await openSettingsTab();
  const { x, y } = await run.app.rect(await run.app.find(HOME_HEADER));
  const corner = async () =>
    decodePng(await run.app.screenshot()).colourAt(Math.round(x) + 2, Math.round(y) + 2);
  assert.notEqual(await corner(), clubColour);

  await replaceText('社团名称（登录页与客户端标题）', '星火机器人社');
  await replaceText('主题色（#RRGGBB）', clubColour.toLowerCase());
  await run.app.click(await run.app.find(byRole('button', '保存设置')));

  await waitFor(async () => (await run.app.title()) === '星火机器人社', 'the new document title');
  let seen;
  await waitFor(async () => (seen = await corner()) === clubColour, 'the repainted header').catch(
    (error) => assert.fail(`${error.message}: its corner shows ${seen}, not ${clubColour}`),
  );
  assert.match(await run.app.text(await run.app.find(HOME_HEADER)), /星火机器人社/);
  assert.deepEqual(await windowsTitled('Gearloom'), [run.mainWindow], 'the same window, not a new one');
  const saved = await run.server.call('/api/settings');
  assert.equal(saved.theme_color, clubColour.toLowerCase());
});

test('a logo of exactly 2 MiB chosen for upload shows in the header and on the login card', async () => {
  const logo = path.join(run.home.folder, 'club-logo.png');
  const bytes = paddedPng(LOGO_MAX_BYTES);
  await writeFile(logo, bytes);
  await openSettingsTab();

  // Under WebDriver the web view answers a file input's chooser itself with the path handed to the
  // input (the native dialog is not shown to an automated page); the input then fires its choice
  // as it does for a member.
  const chooser = await run.app.waitForElement(byLabel('社团图标（≤2MB，png/jpg/jpeg/webp/gif）'));
  await run.app.type(chooser, logo);
  await imageShown("//*[contains(@class, 'cfg-logo-preview')]/img[starts-with(@src, 'blob:')]");

  await run.app.click(await run.app.find(byRole('button', '保存设置')));
  // The server's logo shows through a local copy, once it passed its checks.
  const headerLogo = `${HOME_HEADER}//img[starts-with(@src, 'blob:')]`;
  await imageShown(headerLogo);
  const settings = await run.server.call('/api/settings');
  const served = await fetch(`${run.server.url}${settings.logo_url}`);
  assert.deepEqual(Buffer.from(await served.arrayBuffer()), bytes);

  await run.app.click(await run.app.find(byRole('button', '退出登录')));
  await run.app.waitForElement(LOGIN_BUTTON);
  await imageShown("//img[contains(@class, 'logo-img') and starts-with(@src, 'blob:')]");
});
