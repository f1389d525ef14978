import type { KeyValueStorage } from '../session';

/** An in-memory stand-in for Web Storage whose operations can be made to throw. */
export class MemoryStorage implements KeyValueStorage {
  readonly entries = new Map<string, string>();
  readonly failing = new Set<'read' | 'write' | 'remove'>();

  constructor(initial: Record<string, string> = {}) {
    for (const [key, value] of Object.entries(initial)) this.entries.set(key, value);
  }

  getItem(key: string): string | null {
    if (this.failing.has('read')) throw new Error('storage unavailable');
    return this.entries.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.failing.has('write')) throw new Error('quota exceeded');
    this.entries.set(key, value);
  }

  removeItem(key: string): void {
    if (this.failing.has('remove')) throw new Error('storage unavailable');
    this.entries.delete(key);
  }
}
