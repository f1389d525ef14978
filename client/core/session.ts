// What the client remembers on this machine: the server address, the session (token, user record)
// and the "remember me" choice. Operations are synchronous for their callers. The persistent copy
// of the token lives in the shell's protected vault, mirrored in memory after `initSessionStore`;
// it never goes to localStorage, and outside the shell it stays in the per-run store.

import { trimText } from './format';
import type { User } from './records';
import { shellTokenVault, tellShellServer, tellShellToken, type TokenVault } from './shell-bridge';

export const DEFAULT_SERVER_BASE: string = __DEFAULT_SERVER_BASE__;

const BASE_KEY = 'glm.baseURL';
const TOKEN_KEY = 'glm.token';
const USER_KEY = 'glm.user';
const REMEMBER_KEY = 'glm.remember';

/** The part of the Web Storage interface the store uses; any method may throw. */
export type KeyValueStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export interface SessionStoreDeps {
  /** Survives restarts (localStorage). */
  persistent: KeyValueStorage;
  /** Empty at each start (sessionStorage). */
  perRun: KeyValueStorage;
  /** Protected persistent home of the token, or null where there is none. */
  tokenVault: TokenVault | null;
  /** The vault's content when the store was made. */
  vaultToken: string | null;
  /** Told when the vault could not forget the token; the shell clears it again at its next start. */
  onTokenRemovalFailed?: () => void;
}

export interface SessionStore {
  getServerBase(): string;
  setServerBase(typed: string): void;
  loadToken(): string | null;
  loadUser(): User | null;
  saveSession(token: string, user: User, remember: boolean): void;
  loadRemember(): boolean;
  clearSession(): void;
  /**
   * Resolves once a remembered session is in the vault: true, or false when the vault did not take
   * the token, which then stays for this run only. Sessions not remembered resolve true at once.
   */
  sessionKept(): Promise<boolean>;
}

/** The vault's value held in memory, and whether its last write outlives this run. */
interface VaultMirror extends KeyValueStorage {
  lastWrite: Promise<boolean>;
  /** Forgets the value here only: the vault kept no copy of it. */
  forget(): void;
}

// Vault calls run one after another in the background and their failures are dropped, like any
// other storage failure, except a failed removal: the member must learn that the token is still on
// the machine. A write that fails is one the vault did not take.
function vaultMirror(
  vault: TokenVault,
  initial: string | null,
  onRemovalFailed: () => void,
): VaultMirror {
  let value = initial;
  let queue: Promise<void> = Promise.resolve();
  const enqueue = (operation: () => Promise<void>) => {
    queue = queue.then(operation).catch(() => undefined);
  };
  const mirror: VaultMirror = {
    lastWrite: Promise.resolve(true),
    getItem: () => value,
    setItem: (_key, token) => {
      value = token;
      mirror.lastWrite = new Promise((taken) =>
        enqueue(() => vault.write(token).then(taken, () => taken(false))),
      );
    },
    removeItem: () => {
      value = null;
      enqueue(() => vault.remove().catch(onRemovalFailed));
    },
    forget: () => {
      value = null;
    },
  };
  return mirror;
}

export function createSessionStore(deps: SessionStoreDeps): SessionStore {
  const { persistent, perRun } = deps;
  const tokenHome = deps.tokenVault
    ? vaultMirror(deps.tokenVault, deps.vaultToken, deps.onTokenRemovalFailed ?? (() => {}))
    : null;
  const persistentFor = (key: string) => (key === TOKEN_KEY ? tokenHome : persistent);

  function storageRead(key: string): string | null {
    try {
      const kept = persistentFor(key)?.getItem(key) ?? null;
      return kept !== null ? kept : perRun.getItem(key);
    } catch {
      return null;
    }
  }

  // Without a persistent home (the token outside the shell) a persistent write stays per-run.
  function storageWrite(key: string, value: string, toPersistent: boolean): void {
    const home = persistentFor(key);
    try {
      if (toPersistent && home) {
        home.setItem(key, value);
        perRun.removeItem(key);
      } else {
        perRun.setItem(key, value);
        home?.removeItem(key);
      }
    } catch {
      // A storage that refuses leaves the rest undone.
    }
  }

  function storageRemove(key: string): void {
    try {
      persistentFor(key)?.removeItem(key);
      perRun.removeItem(key);
    } catch {
      // As for writes.
    }
  }

  return {
    getServerBase() {
      return storageRead(BASE_KEY) ?? DEFAULT_SERVER_BASE;
    },
    setServerBase(typed) {
      try {
        persistent.setItem(BASE_KEY, trimText(typed).replace(/\/+$/, ''));
      } catch {
        // The address simply is not kept.
      }
    },
    loadToken() {
      return storageRead(TOKEN_KEY);
    },
    loadUser() {
      const text = storageRead(USER_KEY);
      if (!text) return null;
      try {
        const parsed: unknown = JSON.parse(text);
        return typeof parsed === 'object' && parsed !== null ? (parsed as User) : null;
      } catch {
        return null;
      }
    },
    saveSession(token, user, remember) {
      storageWrite(TOKEN_KEY, token, remember);
      storageWrite(USER_KEY, JSON.stringify(user), remember);
      storageWrite(REMEMBER_KEY, remember ? '1' : '0', true);
    },
    loadRemember() {
      return storageRead(REMEMBER_KEY) !== '0';
    },
    clearSession() {
      storageRemove(TOKEN_KEY);
      storageRemove(USER_KEY);
      storageRemove(REMEMBER_KEY);
    },
    async sessionKept() {
      const token = tokenHome?.getItem(TOKEN_KEY) ?? null;
      if (!tokenHome || token === null || (await tokenHome.lastWrite)) return true;
      // Still the session the write was for: keep it for this run, with the remember choice.
      if (tokenHome.getItem(TOKEN_KEY) === token) {
        const user = storageRead(USER_KEY);
        tokenHome.forget();
        storageWrite(TOKEN_KEY, token, false);
        if (user !== null) storageWrite(USER_KEY, user, false);
      }
      return false;
    },
  };
}

// Reached lazily: merely touching window.localStorage can throw where storage is disabled.
function webStorage(pick: () => Storage): KeyValueStorage {
  return {
    getItem: (key) => pick().getItem(key),
    setItem: (key, value) => pick().setItem(key, value),
    removeItem: (key) => pick().removeItem(key),
  };
}

/** The web view's own storages: localStorage persists, sessionStorage lasts for the run. */
export const browserStorages = {
  persistent: webStorage(() => window.localStorage),
  perRun: webStorage(() => window.sessionStorage),
};

let store = createSessionStore({ ...browserStorages, tokenVault: null, vaultToken: null });

const removalFailureListeners = new Set<() => void>();
const onTokenRemovalFailed = () => removalFailureListeners.forEach((listener) => listener());

/** Calls `listener` whenever the shell could not forget the remembered token; returns the undo. */
export function subscribeTokenRemovalFailure(listener: () => void): () => void {
  removalFailureListeners.add(listener);
  return () => removalFailureListeners.delete(listener);
}

/**
 * Reads the shell's token vault into memory; awaited once before the interface mounts. Without a
 * stored user record the start shows the login card whatever the vault holds, so the vault is not
 * read and the interface mounts at once. Tests pass their own storages and vault.
 */
export async function initSessionStore(
  overrides: Partial<Pick<SessionStoreDeps, 'persistent' | 'perRun' | 'tokenVault'>> = {},
): Promise<void> {
  await openSessionStore(overrides);
  tellShellServer(getServerBase());
  tellShellToken(loadToken());
}

async function openSessionStore(
  overrides: Partial<Pick<SessionStoreDeps, 'persistent' | 'perRun' | 'tokenVault'>>,
): Promise<void> {
  const tokenVault = overrides.tokenVault === undefined ? shellTokenVault() : overrides.tokenVault;
  const storages = { ...browserStorages, ...overrides };
  store = createSessionStore({ ...storages, tokenVault, vaultToken: null, onTokenRemovalFailed });
  if (!tokenVault || store.loadUser() === null) return;
  let vaultToken: string | null;
  try {
    vaultToken = await tokenVault.read();
  } catch {
    vaultToken = null;
  }
  store = createSessionStore({ ...storages, tokenVault, vaultToken, onTokenRemovalFailed });
}

/** The stored server address (even when empty), else `DEFAULT_SERVER_BASE`. */
export const getServerBase = () => store.getServerBase();
/** Stores the typed address, trimmed and without trailing "/". */
export const setServerBase = (typed: string) => {
  store.setServerBase(typed);
  tellShellServer(getServerBase());
};
export const loadToken = () => store.loadToken();
export const loadUser = () => store.loadUser();
/** Keeps the session; `remember` chooses the persistent store over the per-run one. */
export const saveSession = (token: string, user: User, remember: boolean) => {
  store.saveSession(token, user, remember);
  tellShellToken(token);
};
/** Whether the session just saved outlives this run; see `SessionStore.sessionKept`. */
export const sessionKept = () => store.sessionKept();
/** False only when "remember me" was explicitly turned off. */
export const loadRemember = () => store.loadRemember();
/** Forgets token, user and remember flag; the server address stays. */
export const clearSession = () => {
  store.clearSession();
  tellShellToken(null);
};
