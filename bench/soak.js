// `make soak MINUTES=…`: the signed-in client left on the library with the inbox poll running and
// no field focused (a blinking caret is work of its own); prints the summed PSS and USS of its
// processes and their CPU use at the start, every ten minutes and at the end.
import { parseArgs } from 'node:util';
import { MEMBER, signIn, startApp, startClubServer } from '../e2e/shell/app-flows.js';
import { temporaryHome } from '../e2e/shell/webdriver.js';
import { appProcesses, sampleProcesses } from './processes.js';

const { values: options } = parseArgs({
  options: {
    minutes: { type: 'string', default: process.env.MINUTES ?? '60' },
    every: { type: 'string', default: '10' },
  },
});
const MINUTE_MS = 60_000;
const totalMs = Number(options.minutes) * MINUTE_MS;
const everyMs = Number(options.every) * MINUTE_MS;
// The start line's CPU figure covers this first stretch after the library has settled.
const START_WINDOW_MS = 10_000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const pad = (text, width) => String(text).padStart(width);

function printLine(minute, sample, previous) {
  const cpu =
    ((sample.cpuSeconds - previous.cpuSeconds) / ((sample.at - previous.at) / 1000)) * 100;
  const sizes = [sample.pssMib, sample.ussMib, sample.dirtyMib].map((mib) =>
    pad(mib.toFixed(1), 9),
  );
  console.log(`${pad(minute.toFixed(1), 7)}  ${sizes.join('  ')}  ${pad(cpu.toFixed(2), 7)}`);
}

const server = await startClubServer();
const home = await temporaryHome();
const app = await startApp(home, server);
try {
  await signIn(app, MEMBER, { remember: false });
  await app.waitForElement(`(//*[contains(@class,'project-card')])[1]`);
  await app.execute('document.activeElement?.blur();');
  const processes = await appProcesses();
  const sample = async () => ({ ...(await sampleProcesses(processes)), at: Date.now() });

  console.log(
    `make soak: ${options.minutes} min on the library, inbox poll running, no field focused; ` +
      'summed over the UI, web and network processes; CPU in % of one core since the line before',
  );
  console.log(
    [
      pad('minute', 7),
      ...['PSS MiB', 'USS MiB', 'dirty MiB'].map((name) => pad(name, 9)),
      pad('CPU %', 7),
    ].join('  '),
  );
  const before = await sample();
  await sleep(START_WINDOW_MS);
  const start = await sample();
  printLine(0, start, before);
  let previous = start;
  for (let elapsed = 0; elapsed < totalMs;) {
    const step = Math.min(everyMs, totalMs - elapsed);
    await sleep(step);
    elapsed += step;
    const now = await sample();
    printLine(elapsed / MINUTE_MS, now, previous);
    previous = now;
  }
  console.log(
    `growth: PSS ${(previous.pssMib - start.pssMib).toFixed(1)} MiB, ` +
      `USS ${(previous.ussMib - start.ussMib).toFixed(1)} MiB, ` +
      `dirty ${(previous.dirtyMib - start.dirtyMib).toFixed(1)} MiB; mean CPU ${(
        ((previous.cpuSeconds - start.cpuSeconds) / ((previous.at - start.at) / 1000)) *
        100
      ).toFixed(2)} %`,
  );
} finally {
  await app.close();
  await home.remove();
  await server.close();
}
