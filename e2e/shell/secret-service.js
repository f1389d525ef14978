// A Secret Service of the test's own: a session bus and an unlocked GNOME Keyring whose files lie
// in the test's per-user folders, so nothing reaches the real user's keyring.
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';

async function firstLine(stream) {
  let text = '';
  for await (const chunk of stream) {
    text += chunk;
    const end = text.indexOf('\n');
    if (end >= 0) return text.slice(0, end);
  }
  throw new Error('the stream ended before its first line');
}

function run(command, args, env, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['pipe', 'ignore', 'inherit'] });
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`${command} exited with ${code}`)),
    );
    child.stdin.end(input);
  });
}

// Answers the environment for the app (the home's folders, the bus) and `stop`. Started again
// with the same home and password, it opens the same keyring, unlocked.
export async function startSecretService(home, password = randomUUID()) {
  const env = { ...process.env, ...home.env, XDG_RUNTIME_DIR: path.join(home.folder, 'runtime') };
  await mkdir(env.XDG_RUNTIME_DIR, { mode: 0o700, recursive: true });
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise((resolve) => bus.once('exit', resolve));
  const stop = async () => {
    if (bus.exitCode === null && bus.signalCode === null) bus.kill('SIGTERM');
    await exited;
  };
  try {
    env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus.stdout);
    // A fresh login keyring, unlocked with the password read from standard input; the daemon
    // leaves together with the bus.
    const keyring = ['--unlock', '--components=secrets', '--daemonize'];
    await run('gnome-keyring-daemon', keyring, env, password);
  } catch (error) {
    await stop();
    throw error;
  }
  return { env, stop };
}

const secretService = (env, method, argument) =>
  new Promise((resolve, reject) => {
    const args = ['call', '--session', '--dest', 'org.freedesktop.secrets'];
    args.push('--object-path', '/org/freedesktop/secrets', '--method', method, argument);
    const child = spawn('gdbus', args, { env, stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.once('error', reject);
    child.once('exit', (code) =>
      code === 0 ? resolve(output) : reject(new Error(`gdbus ${method} exited with ${code}`)),
    );
  });

// Locks the login keyring, as the desktop does when the screen locks.
export const lockKeyring = (env) =>
  secretService(env, 'org.freedesktop.Secret.Service.Lock', "['/org/freedesktop/secrets/collection/login']");

// How many of the keyring's items, locked or not, hold a remembered token.
export async function rememberedTokenItems(env) {
  const found = await secretService(
    env,
    'org.freedesktop.Secret.Service.SearchItems',
    "{'account': 'remembered'}",
  );
  return found.match(/objectpath '\/org\/freedesktop\/secrets\/collection\//g)?.length ?? 0;
}
