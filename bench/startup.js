// Start-up: exec → login card painted, and the summed memory of all processes, for the executable,
// the bare WebKitGTK program showing the same interface, and the same interface in Chromium's app
// mode. Each program gets one warm-up start; the measured rounds rotate the order.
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

export async function measureStartup({ binary, helpers, interfaceUrl, rounds }) {
  const home = await mkdtemp(path.join(tmpdir(), 'gearloom-bench-'));
  const env = {
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
  };
  const asRoot = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  const programs = {
    gearloom: [binary],
    bare: [path.join(helpers, 'bare_webview'), interfaceUrl],
    chromium: [
      'chromium',
      `--app=${interfaceUrl}`,
      `--user-data-dir=${path.join(home, 'chromium')}`,
      '--window-size=1100,850',
      '--window-position=410,115',
      '--no-first-run',
      '--no-default-browser-check',
      '--password-store=basic',
      ...asRoot,
    ],
  };
  const names = Object.keys(programs);
  const samples = Object.fromEntries(names.map((name) => [name, []]));
  try {
    for (const name of names) await probe(helpers, env, programs[name]);
    for (let round = 0; round < rounds; round++) {
      const order = names.map((_, i) => names[(i + round) % names.length]);
      for (const name of order) samples[name].push(await probe(helpers, env, programs[name]));
    }
  } finally {
    await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
  return samples;
}
