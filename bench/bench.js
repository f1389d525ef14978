// Runs every measurement of `make bench` and prints one table of medians and ratios.
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { measureStartup } from './startup.js';
import { serveFolder } from './static-server.js';
import { medianOf } from './stats.js';
import { printTable } from './table.js';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { values: options } = parseArgs({
  options: {
    helpers: { type: 'string', default: 'build/bench' },
    rounds: { type: 'string', default: process.env.RUNS ?? '7' },
  },
});
const helpers = path.resolve(repository, options.helpers);
const binary = path.join(repository, 'build/gearloom');
const rounds = Number(options.rounds);

const rows = [];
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
    const goals = peer === 'bare' ? { ms: 1.05, peakMib: 1.05 } : { ms: 0.75, peakMib: 0.5 };
    rows.push(
      {
        measure: 'exec → login card painted',
        unit: 'ms',
        own: own('ms'),
        peer,
        theirs: theirs('ms'),
        goal: goals.ms,
      },
      {
        measure: 'summed peak RSS',
        unit: 'MiB',
        own: own('peakMib'),
        peer,
        theirs: theirs('peakMib'),
        goal: goals.peakMib,
      },
      {
        measure: 'summed PSS after start',
        unit: 'MiB',
        own: own('pssMib'),
        peer,
        theirs: theirs('pssMib'),
      },
    );
  }
} finally {
  await interfaceServer.close();
}
printTable(rows, { rounds });
