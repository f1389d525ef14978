// Start-up: exec → login card painted, and the summed memory of all processes, for the executable,
// the bare WebKitGTK program showing the same interface, and the same interface in Chromium's app
// mode. Each program gets one warm-up start; the measured rounds rotate the order, and every start
// has a fresh profile.
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

// The windows are 1100 × 850, centred on the 1920 × 1080 screen. A pixel inside the login card
// (white, just inside its left edge) and one of the page ground beside it must show together: a
// blank window is all white, the start spinner leaves the card's place as ground.
const CARD_POINTS = ['782', '540', 'ffffff', '510', '540', 'eef3fc'];
const TOLERANCE = '6';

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

export async function measureStartup({ binary, helpers, interfaceUrl, rounds }) {
  const home = await mkdtemp(path.join(tmpdir(), 'gearloom-bench-'));
  const asRoot = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  const programs = {
    gearloom: () => [binary],
    bare: () => [path.join(helpers, 'bare_webview'), interfaceUrl],
    chromium: (profile) => [
      'chromium',
      `--app=${interfaceUrl}`,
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
  }
  return samples;
}
