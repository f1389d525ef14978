// Start-up: exec → login card painted, and the summed memory of all processes, for the executable,
// the bare WebKitGTK program showing the interface twice over (the built entry document, whose root
// already holds the login card, and the same document with its root left empty, so the card shows
// only once the bundle has drawn it), and the built interface in Chromium's app mode. Each program
// gets one warm-up start; the measured rounds rotate the order, and every start has a fresh profile.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { serveFolder } from './static-server.js';

const run = promisify(execFile);

// The windows are 1100 × 850, centred on the 1920 × 1080 screen. A pixel inside the login card
// (white, just inside its left edge) and one of the page ground beside it must show together: a
// blank window is all white, the start spinner leaves the card's place as ground, and an empty
// root shows only the body's lighter gradient.
const CARD_POINTS = ['782', '540', 'ffffff', '510', '540', 'eef3fc'];
const TOLERANCE = '6';

const ROOT_OPENING = '<div id="root">';

/**
 * The built entry document with the app root's children taken out and nothing else changed: the
 * interface as it was before the build drew the login card into the document.
 */
export function withEmptyRoot(html) {
  const start = html.indexOf(ROOT_OPENING);
  if (start < 0) throw new Error(`the entry document has no ${ROOT_OPENING}`);
  const inside = start + ROOT_OPENING.length;
  const tags = /<(\/?)div\b[^>]*>/g;
  tags.lastIndex = inside;
  let depth = 1;
  for (let tag = tags.exec(html); tag; tag = tags.exec(html)) {
    depth += tag[1] ? -1 : 1;
    if (depth > 0) continue;
    if (tag.index === inside) throw new Error('the entry document has no prerendered login card');
    return html.slice(0, inside) + html.slice(tag.index);
  }
  throw new Error('the entry document never closes its app root');
}

async function probe(helpers, env, command) {
  const { stdout } = await run(
    path.join(helpers, 'first_paint_probe'),
    [TOLERANCE, ...CARD_POINTS, '--', ...command],
    { env: { ...process.env, ...env } },
  );
  const [ms, peakKib, pssKib, ussKib] = stdout.trim().split(' ').map(Number);
  return { ms, peakMib: peakKib / 1024, pssMib: pssKib / 1024, ussMib: ussKib / 1024 };
}

// Every start gets a profile of its own, as a member's first start has: fresh per-user folders for
// the executable and the bare program, a fresh user-data folder for Chromium.
async function freshProfile(home) {
  const folder = await mkdtemp(path.join(home, 'profile-'));
  return {
    env: {
      XDG_DATA_HOME: path.join(folder, 'data'),
      XDG_CACHE_HOME: path.join(folder, 'cache'),
      XDG_CONFIG_HOME: path.join(folder, 'config'),
    },
    chromiumData: path.join(folder, 'chromium'),
  };
}

/** Samples per program: `gearloom`, `bare, empty root`, `bare, static card` and `chromium`. */
export async function measureStartup({ binary, helpers, dist, rounds }) {
  const entry = await readFile(path.join(dist, 'index.html'), 'utf8');
  const staticCard = await serveFolder(dist);
  const emptyRoot = await serveFolder(dist, { index: withEmptyRoot(entry) });
  const home = await mkdtemp(path.join(tmpdir(), 'gearloom-bench-'));
  const asRoot = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  const bare = (url) => () => [path.join(helpers, 'bare_webview'), url];
  const programs = {
    gearloom: () => [binary],
    'bare, empty root': bare(emptyRoot.url),
    'bare, static card': bare(staticCard.url),
    chromium: (profile) => [
      'chromium',
      `--app=${staticCard.url}`,
      `--user-data-dir=${profile.chromiumData}`,
      '--window-size=1100,850',
      '--window-position=410,115',
      '--no-first-run',
      '--no-default-browser-check',
      '--password-store=basic',
      ...asRoot,
    ],
  };
  const start = async (name) => {
    const profile = await freshProfile(home);
    return probe(helpers, profile.env, programs[name](profile));
  };
  const names = Object.keys(programs);
  const samples = Object.fromEntries(names.map((name) => [name, []]));
  try {
    for (const name of names) await start(name);
    for (let round = 0; round < rounds; round++) {
      const order = names.map((_, i) => names[(i + round) % names.length]);
      for (const name of order) samples[name].push(await start(name));
    }
  } finally {
    await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    await emptyRoot.close();
    await staticCard.close();
  }
  return samples;
}
