// Runs every measurement of `make bench` and prints one table of medians and ratios.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import {
  MEMBER,
  byRole,
  openWork,
  signIn,
  startApp,
  startClubServer,
} from '../e2e/shell/app-flows.js';
import { startAsMember } from '../e2e/shell/member-input.js';
import { startSecretService } from '../e2e/shell/secret-service.js';
import { temporaryHome } from '../e2e/shell/webdriver.js';
import { startServer } from '../devserver/main.js';
import { waitForWindow } from '../e2e/shell/x11.js';
import { LARGE_FILES, SEARCH_WORD, UNLOCKED_WORK, writeBenchFixture, MIB } from './fixture.js';
import { openChromiumPeer, searchThroughApp } from './search.js';
import { measureStartup } from './startup.js';
import { serveFolder } from './static-server.js';
import { median, medianOf } from './stats.js';
import { printTable } from './table.js';
import { startThrottle } from './throttle.js';
import { watchWindows } from './window-events.js';
import {
  DIALOG_ANSWER_MS,
  downloadThroughApp,
  downloadWithCurl,
  makeAttachment,
  saveDialogOfPeer,
  uploadThroughApp,
  uploadWithCurl,
} from './transfer.js';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { values: options } = parseArgs({
  options: {
    helpers: { type: 'string', default: 'build/bench' },
    rounds: { type: 'string', default: process.env.RUNS ?? '7' },
    // `startup` or `app` runs only that half; `search` or `transfer` only that part of the app half.
    only: { type: 'string' },
    'transfer-rounds': { type: 'string', default: '3' },
    // Leaves the 300 MB download out, for a quick look.
    'skip-300mb': { type: 'boolean', default: false },
  },
});
const helpers = path.resolve(repository, options.helpers);
const binary = path.join(repository, 'build/gearloom');
const rounds = Number(options.rounds);
const TRANSFER_ROUNDS = Number(options['transfer-rounds']);
// The throttled link of the download and upload rows.
const LINK_MBITS = 100;
const SEARCH_DELAY_MS = 400;
const rows = [];

// A fresh profile talks to the build's default server address, so the bench's own double answers
// there; when another program holds that port the start-up rows stop rather than measure against
// a server someone else started.
async function ownDefaultServer(work) {
  const settings = await readFile(path.join(repository, 'build/interface-settings.txt'), 'utf8');
  const base = new URL(settings.match(/^DEFAULT_SERVER_BASE=(.*)$/m)[1]);
  try {
    return await startServer({
      host: base.hostname,
      port: Number(base.port || 80),
      fixture: await writeBenchFixture(work),
    });
  } catch (error) {
    throw new Error(`the build's default server address ${base.origin} is taken (${error.code})`);
  }
}

// The start-up rows against each peer. The goals against the bare program showing the empty root
// (the card drawn by the bundle) are the ones that count; the bare program showing the built
// document, card and all, is the floor a static card reaches, shown without a goal.
const STARTUP_PEERS = [
  { peer: 'bare, empty root', goals: { ms: 0.85, mib: 1 } },
  { peer: 'bare, static card', timeOnly: true },
  { peer: 'chromium', goals: { ms: 0.75, mib: 0.5 } },
];

async function startupRows(work) {
  const defaultServer = await ownDefaultServer(work);
  try {
    const startup = await measureStartup({
      binary,
      helpers,
      dist: path.join(repository, 'build/dist'),
      rounds,
    });
    const own = (key) => medianOf(startup.gearloom, key);
    for (const { peer, goals = {}, timeOnly } of STARTUP_PEERS) {
      const theirs = (key) => medianOf(startup[peer], key);
      const row = (measure, unit, key, ratioGoal) =>
        rows.push({ measure, unit, own: own(key), peer, theirs: theirs(key), ratioGoal });
      row('exec → login card painted', 'ms', 'ms', goals.ms);
      if (timeOnly) continue;
      row('summed peak RSS', 'MiB', 'peakMib', goals.mib);
      row('summed PSS after start', 'MiB', 'pssMib');
      row('summed USS after start', 'MiB', 'ussMib');
    }
  } finally {
    await defaultServer.close();
  }
}

// Rows of one transfer: wall time against curl, each process's peak growth, and their sum.
function transferRows(label, app, curl, { ratioGoal, limit } = {}) {
  rows.push({
    measure: `${label}, wall`,
    unit: 'ms',
    own: medianOf(app, 'ms'),
    peer: 'curl',
    theirs: median(curl),
    ratioGoal,
  });
  growthRows(label, app, limit);
}

function growthRows(label, app, limit) {
  const roles = app[0].growth.map((entry) => entry.role);
  for (const role of [...new Set(roles)]) {
    const growth = median(
      app.map((sample) =>
        sample.growth.filter((entry) => entry.role === role).reduce((s, e) => s + e.growthMib, 0),
      ),
    );
    rows.push({ measure: `${label}, peak growth ${role}`, unit: 'MiB', own: growth });
  }
  const total = median(app.map((sample) => sample.growth.reduce((s, e) => s + e.growthMib, 0)));
  rows.push({ measure: `${label}, peak growth all`, unit: 'MiB', own: total, limit });
}

// Rows of one download, the dialog answered a fixed time after it shows: from the click and from
// the answer (Enter) to the file complete, both beside curl's whole fetch; then the growth.
function downloadRows(label, app, curl, { afterAnswerLimit, afterAnswerRatio }) {
  rows.push({
    measure: `${label}, click → file complete`,
    unit: 'ms',
    own: medianOf(app, 'ms'),
    peer: 'curl',
    theirs: median(curl),
  });
  rows.push({
    measure: `${label}, answer → file complete`,
    unit: 'ms',
    own: medianOf(app, 'afterAnswerMs'),
    peer: 'curl',
    theirs: median(curl),
    limit: afterAnswerLimit,
    ratioGoal: afterAnswerRatio,
  });
  growthRows(label, app, 40);
}

// The unthrottled link, then the throttled one.
const LINKS = [
  { name: '', mbits: Infinity },
  { name: `, ${LINK_MBITS} Mbit/s`, mbits: LINK_MBITS },
];

// Each link: the app's downloads, curl's and the bare dialog in turns.
async function downloadRowsOf({ app, windows, server, throttle, token, work }) {
  const query = `/api/projects?q=${encodeURIComponent(UNLOCKED_WORK)}`;
  const unlocked = (await server.call(query, { token })).items.find(
    (w) => w.title === UNLOCKED_WORK,
  );
  const { items: granules } = await server.call(`/api/projects/${unlocked.id}/granules`, {
    token,
  });
  const dialogs = [];
  const peerDialogs = [];
  await openWork(app, UNLOCKED_WORK);
  await app.click(await app.waitForElement(byRole('tab', '机械结构', { prefix: true })));
  for (const link of LINKS) {
    throttle.setMbits(link.mbits);
    for (const file of LARGE_FILES) {
      const large = file.size > 50 * MIB;
      if (large && (options['skip-300mb'] || link.mbits !== Infinity)) continue;
      const granule = granules.find((g) => g.file_name === file.name);
      const viaApp = [];
      const viaCurl = [];
      for (let i = 0; i < (large ? 1 : TRANSFER_ROUNDS); i++) {
        const target = path.join(work, `app-${i}-${file.name}`);
        viaApp.push(await downloadThroughApp(app, windows, file, target));
        const curlTarget = path.join(work, 'curl.bin');
        viaCurl.push((await downloadWithCurl(throttle, token, granule.id, curlTarget)).ms);
        peerDialogs.push(await saveDialogOfPeer(helpers, windows, path.join(work, 'peer.bin')));
      }
      dialogs.push(...viaApp.map((sample) => sample.dialogMs));
      const throttled = link.mbits !== Infinity;
      downloadRows(`download ${file.title.replace('基准下载 ', '')}${link.name}`, viaApp, viaCurl, {
        afterAnswerLimit: throttled && !large ? 1500 : undefined,
        afterAnswerRatio: throttled || large ? undefined : 3,
      });
    }
  }
  rows.push({
    measure: `save dialog, shown → closed, Enter ${DIALOG_ANSWER_MS} ms after it shows`,
    unit: 'ms',
    own: median(dialogs),
    peer: 'bare GTK',
    theirs: median(peerDialogs),
  });
}

// Each link: the app's uploads and curl's in turns. The app runs as a member starts it (signed in
// from the remembered token), so the attachment is chosen in the native chooser and the shell sends
// it; WebDriver cannot show that chooser.
async function uploadRowsOf({ desktop, windows, throttle, token, work }) {
  const attachment = await makeAttachment(work, 50 * MIB);
  const app = await startAsMember(desktop.env);
  try {
    for (const link of LINKS) {
      throttle.setMbits(link.mbits);
      const viaApp = [];
      const viaCurl = [];
      for (let i = 0; i < TRANSFER_ROUNDS; i++) {
        viaApp.push(await uploadThroughApp(app.window, windows, attachment, `bench upload ${i}`));
        viaCurl.push((await uploadWithCurl(throttle, token, attachment, `bench curl ${i}`)).ms);
      }
      const throttled = link.mbits !== Infinity;
      transferRows(`upload 50 MiB${link.name}`, viaApp, viaCurl, {
        ratioGoal: throttled ? 1.1 : 1.5,
        limit: 32,
      });
    }
  } finally {
    app.child.kill();
    await app.exited;
  }
}

async function appRows(work) {
  const server = await startClubServer({ fixture: await writeBenchFixture(work) });
  // The app reaches the double through the relay of the throttled rows, without a limit until then.
  const throttle = await startThrottle(server.url);
  const home = await temporaryHome();
  // An unlocked keyring of the bench's own keeps the remembered sign-in without a prompt.
  const desktop = await startSecretService(home);
  const windows = options.only === 'search' ? null : await watchWindows(helpers);
  try {
    const token = await server.tokenOf(MEMBER);
    const app = await startApp(home, { url: throttle.url }, desktop.env);
    try {
      const mainWindow = await waitForWindow('Gearloom');
      // Remembered, so that the upload rows' start without WebDriver finds the member signed in.
      await signIn(app, MEMBER, { remember: true });
      if (options.only !== 'transfer') await searchRows(app, mainWindow, throttle.url);
      if (windows) await downloadRowsOf({ app, windows, server, throttle, token, work });
    } finally {
      await app.close();
    }
    if (windows) await uploadRowsOf({ desktop, windows, throttle, token, work });
  } finally {
    windows?.close();
    await desktop.stop();
    await home.remove();
    await throttle.close();
    await server.close();
  }
}

// The executable and Chromium search the same double in turns, round by round, both through the
// relay without a limit.
async function searchRows(app, mainWindow, serverUrl) {
  const interfaceServer = await serveFolder(path.join(repository, 'build/dist'));
  const peer = await openChromiumPeer({
    interfaceUrl: interfaceServer.url,
    serverUrl,
    account: MEMBER,
  });
  const searches = [];
  const peerSearches = [];
  try {
    for (let i = 0; i < rounds; i++) {
      searches.push(await searchThroughApp(app, mainWindow, SEARCH_WORD));
      peerSearches.push(await peer.search(SEARCH_WORD));
    }
  } finally {
    await peer.close();
    await interfaceServer.close();
  }
  rows.push({
    measure: 'typed search → cards painted, 5,000 more works',
    unit: 'ms',
    own: medianOf(searches, 'typedMs'),
    peer: 'typing delay',
    theirs: SEARCH_DELAY_MS,
    limit: SEARCH_DELAY_MS + 100,
  });
  rows.push({
    measure: 'typed search → cards painted, 5,000 more works',
    unit: 'ms',
    own: medianOf(searches, 'typedMs'),
    peer: 'chromium',
    theirs: medianOf(peerSearches, 'typedMs'),
    ratioGoal: 1,
  });
  rows.push({
    measure: 'search answer → cards painted',
    unit: 'ms',
    own: medianOf(searches, 'answerMs'),
    peer: 'chromium',
    theirs: medianOf(peerSearches, 'answerMs'),
  });
}

const work = await mkdtemp(path.join(tmpdir(), 'gearloom-bench-'));
try {
  if (!options.only || options.only === 'startup') await startupRows(work);
  if (options.only !== 'startup') await appRows(work);
} finally {
  await rm(work, { recursive: true, force: true });
}
printTable(rows, { rounds, transferRounds: TRANSFER_ROUNDS });
