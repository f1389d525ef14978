import {
  createSessionStore,
  DEFAULT_SERVER_BASE,
  initSessionStore,
  loadToken,
  saveSession,
  type SessionStore,
} from './session';
import type { TokenVault } from './shell-bridge';
import { MemoryStorage } from './testing/memory-storage';
import type { User } from './records';

const user: User = {
  id: 7,
  username: '林舟',
  student_id: '2023001',
  is_admin: false,
  is_counselor: true,
};
const userText = JSON.stringify(user);

/** A vault that records its calls and can be told to fail. */
class FakeVault implements TokenVault {
  calls: string[] = [];
  failing = false;
  /** Answers like a keyring that exists but does not take the token. */
  refusing = false;
  constructor(public token: string | null = null) {}
  async read() {
    if (this.failing) throw new Error('locked');
    return this.token;
  }
  async write(token: string) {
    this.calls.push(`write ${token}`);
    if (this.failing) throw new Error('locked');
    if (this.refusing) return false;
    this.token = token;
    return true;
  }
  async remove() {
    this.calls.push('remove');
    if (this.failing) throw new Error('locked');
    this.token = null;
  }
}

interface Setup {
  persistent: MemoryStorage;
  perRun: MemoryStorage;
  vault: FakeVault | null;
  store: SessionStore;
  removalFailed: ReturnType<typeof vi.fn>;
}

interface SetupOptions {
  persistent?: Record<string, string>;
  perRun?: Record<string, string>;
  vault?: FakeVault | null;
}

function setup(options: SetupOptions = {}): Setup {
  const persistent = new MemoryStorage(options.persistent);
  const perRun = new MemoryStorage(options.perRun);
  const vault = options.vault === undefined ? new FakeVault() : options.vault;
  const removalFailed = vi.fn();
  const store = createSessionStore({
    persistent,
    perRun,
    tokenVault: vault,
    vaultToken: vault?.token ?? null,
    onTokenRemovalFailed: removalFailed,
  });
  return { persistent, perRun, vault, store, removalFailed };
}

const flushVault = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('server address', () => {
  it.each([
    ['  http://10.0.0.5:8000// ', 'http://10.0.0.5:8000'],
    ['\u3000http://club.example\n', 'http://club.example'],
    ['club.example:9000', 'club.example:9000'],
    [' \u3000\t', ''],
    ['///', ''],
  ])('stores %j as %j', (typed, stored) => {
    const { store, persistent, perRun } = setup();
    store.setServerBase(typed);
    expect(persistent.entries.get('glm.baseURL')).toBe(stored);
    expect(perRun.entries.size).toBe(0);
    expect(store.getServerBase()).toBe(stored);
  });

  it('falls back to the built-in address only when none is stored', () => {
    expect(setup().store.getServerBase()).toBe(DEFAULT_SERVER_BASE);
    expect(setup({ persistent: { 'glm.baseURL': '' } }).store.getServerBase()).toBe('');
  });

  it('uses the built-in address when the store cannot be read, and drops a refused write', () => {
    const { store, persistent } = setup({ persistent: { 'glm.baseURL': 'http://stored' } });
    persistent.failing.add('read');
    expect(store.getServerBase()).toBe(DEFAULT_SERVER_BASE);
    persistent.failing.clear();
    persistent.failing.add('write');
    expect(() => store.setServerBase('http://other')).not.toThrow();
    persistent.failing.clear();
    expect(store.getServerBase()).toBe('http://stored');
  });
});

describe('session', () => {
  it('keeps a remembered session in the vault and localStorage, never the token in localStorage', async () => {
    const { store, persistent, perRun, vault } = setup();
    store.saveSession('tok-1', user, true);
    expect(store.loadToken()).toBe('tok-1');
    expect(store.loadUser()).toEqual(user);
    expect(store.loadRemember()).toBe(true);
    expect(Object.fromEntries(persistent.entries)).toEqual({
      'glm.user': userText,
      'glm.remember': '1',
    });
    expect(perRun.entries.size).toBe(0);
    await flushVault();
    expect(vault!.token).toBe('tok-1');
  });

  it('moves token and user to the per-run store when remember is turned off', async () => {
    const { store, persistent, perRun, vault } = setup();
    store.saveSession('tok-1', user, true);
    store.saveSession('tok-2', user, false);
    expect(Object.fromEntries(persistent.entries)).toEqual({ 'glm.remember': '0' });
    expect(Object.fromEntries(perRun.entries)).toEqual({
      'glm.token': 'tok-2',
      'glm.user': userText,
    });
    expect(store.loadToken()).toBe('tok-2');
    expect(store.loadRemember()).toBe(false);
    await flushVault();
    expect(vault!.calls).toEqual(['write tok-1', 'remove']);
    expect(vault!.token).toBeNull();
  });

  it('moves them back to the persistent side when remember is turned on again', async () => {
    const { store, persistent, perRun, vault } = setup();
    store.saveSession('tok-1', user, false);
    store.saveSession('tok-2', user, true);
    expect(perRun.entries.size).toBe(0);
    expect(persistent.entries.get('glm.user')).toBe(userText);
    expect(persistent.entries.has('glm.token')).toBe(false);
    await flushVault();
    expect(vault!.token).toBe('tok-2');
  });

  it('outside the shell keeps even a remembered token in the per-run store only', () => {
    const { store, persistent, perRun } = setup({ vault: null });
    store.saveSession('tok-1', user, true);
    expect(persistent.entries.has('glm.token')).toBe(false);
    expect(perRun.entries.get('glm.token')).toBe('tok-1');
    expect(persistent.entries.get('glm.user')).toBe(userText);
    expect(store.loadToken()).toBe('tok-1');
  });

  it('never reads a token from localStorage', () => {
    const { store } = setup({ persistent: { 'glm.token': 'planted' } });
    expect(store.loadToken()).toBeNull();
  });

  it('prefers a persistent value even when it is empty', () => {
    const { store } = setup({
      vault: new FakeVault(''),
      persistent: { 'glm.user': '' },
      perRun: { 'glm.token': 'run-token', 'glm.user': userText },
    });
    expect(store.loadToken()).toBe('');
    expect(store.loadUser()).toBeNull();
  });

  it('restores a remembered session from the vault read at start', () => {
    const { store } = setup({
      vault: new FakeVault('tok-9'),
      persistent: { 'glm.user': userText, 'glm.remember': '1' },
    });
    expect(store.loadToken()).toBe('tok-9');
    expect(store.loadUser()).toEqual(user);
  });

  it('clears token, user and flag from every store and keeps the address', async () => {
    const { store, persistent, perRun, vault, removalFailed } = setup({
      vault: new FakeVault('tok-1'),
      persistent: { 'glm.baseURL': 'http://club', 'glm.user': userText, 'glm.remember': '0' },
      perRun: { 'glm.token': 'tok-2', 'glm.user': userText },
    });
    store.clearSession();
    expect(Object.fromEntries(persistent.entries)).toEqual({ 'glm.baseURL': 'http://club' });
    expect(perRun.entries.size).toBe(0);
    expect(store.loadToken()).toBeNull();
    expect(store.loadRemember()).toBe(true);
    await flushVault();
    expect(vault!.calls).toEqual(['remove']);
    expect(vault!.token).toBeNull();
    expect(removalFailed).not.toHaveBeenCalled();
  });

  it.each([
    [undefined, true],
    ['1', true],
    ['', true],
    ['0', false],
  ])('reads the remember flag %j as %s', (flag, remembered) => {
    const { store } = setup({ persistent: flag === undefined ? {} : { 'glm.remember': flag } });
    expect(store.loadRemember()).toBe(remembered);
  });

  it.each(['not json', '{"id":', '42', 'null'])('reads the user record %j as none', (text) => {
    expect(setup({ persistent: { 'glm.user': text } }).store.loadUser()).toBeNull();
  });
});

describe('failing storages', () => {
  it('reads nothing from a persistent store that throws, not even the per-run copy', () => {
    const { store, persistent } = setup({ perRun: { 'glm.user': userText, 'glm.remember': '0' } });
    persistent.failing.add('read');
    expect(store.loadUser()).toBeNull();
    expect(store.loadRemember()).toBe(true);
  });

  it('stops a write at the failing step: per-run copy kept when the persistent write fails', () => {
    const { store, persistent, perRun } = setup({ perRun: { 'glm.user': 'old' } });
    persistent.failing.add('write');
    expect(() => store.saveSession('tok', user, true)).not.toThrow();
    expect(perRun.entries.get('glm.user')).toBe('old');
    expect(persistent.entries.size).toBe(0);
  });

  it('stops a write at the failing step: persistent copy kept when its removal fails', () => {
    const { store, persistent, perRun } = setup({ persistent: { 'glm.user': 'old' } });
    persistent.failing.add('remove');
    store.saveSession('tok', user, false);
    expect(perRun.entries.get('glm.user')).toBe(userText);
    expect(persistent.entries.get('glm.user')).toBe('old');
    expect(persistent.entries.get('glm.remember')).toBe('0');
  });

  it('leaves the per-run copy when removing from the persistent store fails', () => {
    const { store, persistent, perRun } = setup({
      persistent: { 'glm.user': userText },
      perRun: { 'glm.user': userText },
    });
    persistent.failing.add('remove');
    store.clearSession();
    expect(perRun.entries.get('glm.user')).toBe(userText);
  });

  it('keeps the token for this run when the vault fails, and reports only a failed removal', async () => {
    const vault = new FakeVault();
    vault.failing = true;
    const { store, removalFailed } = setup({ vault });
    store.saveSession('tok-1', user, true);
    await flushVault();
    expect(store.loadToken()).toBe('tok-1');
    expect(removalFailed).not.toHaveBeenCalled();
    store.clearSession();
    await flushVault();
    expect(vault.calls).toEqual(['write tok-1', 'remove']);
    expect(store.loadToken()).toBeNull();
    expect(removalFailed).toHaveBeenCalledTimes(1);
  });
});

describe('a remembered sign-in the vault does not take', () => {
  it.each([
    ['refuses it', (vault: FakeVault) => (vault.refusing = true)],
    ['fails', (vault: FakeVault) => (vault.failing = true)],
  ])('when the vault %s, stays for this run only and says so', async (_, spoil) => {
    const { store, vault, persistent, perRun, removalFailed } = setup();
    spoil(vault!);
    store.saveSession('tok', user, true);
    expect(await store.sessionKept()).toBe(false);
    expect(store.loadToken()).toBe('tok');
    expect(store.loadUser()).toEqual(user);
    expect(perRun.getItem('glm.token')).toBe('tok');
    expect(perRun.getItem('glm.user')).toBe(userText);
    expect(persistent.getItem('glm.user')).toBeNull();
    expect(persistent.getItem('glm.remember')).toBe('1');
    expect(vault!.calls).toEqual(['write tok']);
    expect(removalFailed).not.toHaveBeenCalled();
  });

  it('a session the vault took, or one not remembered, is kept as asked', async () => {
    const { store, vault, persistent } = setup();
    store.saveSession('tok', user, true);
    expect(await store.sessionKept()).toBe(true);
    expect(vault!.token).toBe('tok');
    expect(persistent.getItem('glm.user')).toBe(userText);

    store.saveSession('run', user, false);
    expect(await store.sessionKept()).toBe(true);
    expect(store.loadToken()).toBe('run');
  });
});

describe('initSessionStore', () => {
  const withUser = () => new MemoryStorage({ 'glm.user': userText });

  it('reads the vault before the store is used when a user record is stored', async () => {
    const vault = new FakeVault('kept-token');
    await initSessionStore({
      persistent: withUser(),
      perRun: new MemoryStorage(),
      tokenVault: vault,
    });
    expect(loadToken()).toBe('kept-token');
  });

  it('without a user record starts at once, never reads the vault, and still keeps a new sign-in there', async () => {
    const vault = new FakeVault('stale');
    const read = vi.spyOn(vault, 'read');
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: vault,
    });
    expect(read).not.toHaveBeenCalled();
    expect(loadToken()).toBeNull();
    saveSession('fresh', user, true);
    await flushVault();
    expect(vault.token).toBe('fresh');
  });

  it('starts signed out when the vault cannot be read', async () => {
    const vault = new FakeVault('kept-token');
    vault.failing = true;
    await initSessionStore({
      persistent: withUser(),
      perRun: new MemoryStorage(),
      tokenVault: vault,
    });
    expect(loadToken()).toBeNull();
  });
});
