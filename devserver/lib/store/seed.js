// Reads the fixture once and hashes the demo passwords once; every reset rebuilds from this seed.
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { hashPassword } from '../auth/passwords.js';

const DEFAULT_FIXTURE = fileURLToPath(new URL('../../fixture/demo.json', import.meta.url));

export async function loadSeed(fixturePath = DEFAULT_FIXTURE) {
  const fixture = JSON.parse(await readFile(fixturePath, 'utf8'));
  const users = fixture.users ?? [];
  const hashes = await Promise.all(users.map((user) => hashPassword(user.password)));
  return { fixture, passwordHashes: new Map(users.map((user, i) => [user.username, hashes[i]])) };
}
