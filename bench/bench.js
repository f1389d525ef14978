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
import { temporaryHome } from '../e2e/shell/webdriver.js';
import { startServer } from '../devserver/main.js';
import { waitForWindow } from '../e2e/shell/x11.js';
import { LARGE_FILES, SEARCH_WORD, UNLOCKED_WORK, writeBenchFixture, MIB } from './fixture.js';
import { openChromiumPeer, searchThroughApp } from './search.js';
import { measureStartup } from './startup.js';
import { serveFolder } from './static-server.js';
import { median, medianOf } from './stats.js';
import { printTable } from './table.js';
import {
  downloadThroughApp,
  downloadWithCurl,
  makeAttachment,
  uploadThroughApp,
  uploadWithCurl,
} from './transfer.js';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { values: options } = parseArgs({
  options: {
    helpers: { type: 'string', default: 'build/bench' },
    rounds: { type: 'string', default: process.env.RUNS ?? '7' },
    // `startup` or `app` runs only that half; `search` only the search of the app half.
    only: { type: 'string' },
  },
});
const helpers = path.resolve(repository, options.helpers);
const binary = path.join(repository, 'build/gearloom');
const rounds = Number(options.rounds);
const TRANSFER_ROUNDS = 3;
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

async function startupRows(work) {
  const defaultServer = await ownDefaultServer(work);
  const interfaceServer = await serveFolder(path.join(repository, 'build/dist'));
  try {
    const startup = await measureStartup({
      binary,
      helpers,
      interfaceUrl: interfaceServer.url,
      rounds,
    });
    const own = (key) => medianOf(startup.gearloom, key);
    for (const peer of ['bare', 'chromium']) {
      const theirs = (key) => medianOf(startup[peer], key);
      const goals = peer === 'bare' ? { ms: 1.05, mib: 1.05 } : { ms: 0.75, mib: 0.5 };
      const row = (measure, unit, key, ratioGoal) =>
        rows.push({ measure, unit, own: own(key), peer, theirs: theirs(key), ratioGoal });
      row('exec → login card painted', 'ms', 'ms', goals.ms);
      row('summed peak RSS', 'MiB', 'peakMib', goals.mib);
      row('summed PSS after start', 'MiB', 'pssMib');
      row('summed USS after start', 'MiB', 'ussMib');
    }
  } finally {
    await interfaceServer.close();
    await defaultServer.close();
  }
}

// Rows of one transfer: wall time against curl, each process's peak growth, and their sum.
function transferRows(label, app, curl, { ratioGoal, limit } = {}) {
  const ms = median(app.map((sample) => sample.ms));
  rows.push({
    measure: `${label}, wall`,
    unit: 'ms',
    own: ms,
    peer: 'curl',
    theirs: median(curl),
    ratioGoal,
  });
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

async function appRows(work) {
  const server = await startClubServer({ fixture: await writeBenchFixture(work) });
  const home = await temporaryHome();
  const app = await startApp(home, server);
  try {
    const mainWindow = await waitForWindow('Gearloom');
    const token = await server.tokenOf(MEMBER);
    await signIn(app, MEMBER, { remember: false });

    // The executable and Chromium search the same double in turns, round by round.
    const interfaceServer = await serveFolder(path.join(repository, 'build/dist'));
    const peer = await openChromiumPeer({
      interfaceUrl: interfaceServer.url,
      serverUrl: server.url,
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
    if (options.only === 'search') return;

    const query = `/api/projects?q=${encodeURIComponent(UNLOCKED_WORK)}`;
    const unlocked = (await server.call(query, { token })).items.find(
      (w) => w.title === UNLOCKED_WORK,
    );
    const { items: granules } = await server.call(`/api/projects/${unlocked.id}/granules`, {
      token,
    });
    await openWork(app, UNLOCKED_WORK);
    await app.click(await app.waitForElement(byRole('tab', '机械结构', { prefix: true })));
    for (const file of LARGE_FILES) {
      const granule = granules.find((g) => g.file_name === file.name);
      const times = file.size > 50 * MIB ? 1 : TRANSFER_ROUNDS;
      const viaApp = [];
      const viaCurl = [];
      for (let i = 0; i < times; i++) {
        viaApp.push(await downloadThroughApp(app, file, path.join(work, `app-${i}-${file.name}`)));
        viaCurl.push(
          (await downloadWithCurl(server, token, granule.id, path.join(work, 'curl.bin'))).ms,
        );
      }
      const fifty = file.size === 50 * MIB;
      transferRows(`download ${file.title.replace('基准下载 ', '')}`, viaApp, viaCurl, {
        ratioGoal: fifty ? 3 : undefined,
        limit: 32,
      });
    }

    await app.click(await app.find(byRole('button', '← 返回作品库')));
    const attachment = await makeAttachment(work, 50 * MIB);
    const viaApp = [];
    const viaCurl = [];
    for (let i = 0; i < TRANSFER_ROUNDS; i++) {
      viaApp.push(await uploadThroughApp(app, mainWindow, attachment, `基准上传 ${i}`));
      viaCurl.push((await uploadWithCurl(server, token, attachment, `基准上传 curl ${i}`)).ms);
    }
    transferRows('upload 50 MiB', viaApp, viaCurl);
  } finally {
    await app.close();
    await home.remove();
    await server.close();
  }
}

const work = await mkdtemp(path.join(tmpdir(), 'gearloom-bench-'));
try {
  if (!options.only || options.only === 'startup') await startupRows(work);
  if (options.only !== 'startup') await appRows(work);
} finally {
  await rm(work, { recursive: true, force: true });
}
printTable(rows, { rounds, transferRounds: TRANSFER_ROUNDS });
