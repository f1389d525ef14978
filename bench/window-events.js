// Waits for windows to show or go by X's own reports (bench/window_events.c), so a wait costs
// nothing while the measured program works, and each time is when X saw the change.
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';

const WAIT_LIMIT_MS = 120_000;

export async function watchWindows(helpers) {
  const child = spawn(path.join(helpers, 'window_events'), [], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const waiting = new Set();
  const lines = readline.createInterface({ input: child.stdout });
  await new Promise((resolve, reject) => {
    child.once('error', reject);
    lines.once('line', resolve);
  });
  lines.on('line', (line) => {
    const [kind, id, ms, ...title] = line.split(' ');
    const event = { kind, id, at: Number(ms), title: title.join(' ') };
    for (const waiter of [...waiting]) if (waiter.matches(event)) waiter.resolve(event);
  });

  function next(what, matches) {
    let waiter;
    const promise = new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        waiting.delete(waiter);
        reject(new Error(`no sign of ${what} within ${WAIT_LIMIT_MS} ms`));
      }, WAIT_LIMIT_MS);
      waiter = {
        matches,
        resolve(event) {
          clearTimeout(timer);
          waiting.delete(waiter);
          resolve(event);
        },
      };
      waiting.add(waiter);
    });
    return promise;
  }

  return {
    // Call before the action that shows the window; resolves with its id and when it showed.
    shown: (title) =>
      next(`a window titled ${title}`, (event) => event.kind === 'shown' && event.title === title),
    // Call before the action that closes the window; resolves with when it went.
    gone: (id) => next(`window ${id} closing`, (event) => event.kind === 'gone' && event.id === id),
    close: () => {
      lines.close();
      child.kill();
    },
  };
}
