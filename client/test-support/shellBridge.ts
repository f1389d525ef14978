import type { Mock } from 'vitest';
import type { GearloomBridge } from '../core/shell-bridge';

/**
 * Puts a fake of the shell's command bridge on `window` for the calling suite's tests, so the
 * interface believes it runs inside the desktop shell. Every command answers null unless the
 * test gives `invoke` another implementation.
 */
export function useFakeShellBridge(): { invoke: Mock<GearloomBridge['invoke']> } {
  const invoke = vi.fn<GearloomBridge['invoke']>();
  beforeEach(() => {
    invoke.mockReset();
    invoke.mockResolvedValue(null);
    window.__GEARLOOM__ = { invoke, invokeBytes: vi.fn().mockResolvedValue(null) };
  });
  afterEach(() => {
    delete window.__GEARLOOM__;
  });
  return { invoke };
}

export interface PlayedDownloads {
  /** The bodies the shell "wrote", by path. */
  written: Map<string, string>;
  /** The names the page asked the shell to suggest in its save dialog. */
  suggested: string[];
  /** Holds every `download.save` until the test releases it. */
  holdSaves(): () => void;
}

/**
 * Plays the shell's side of a download against the fake server behind `fetch`: `download.start`
 * sends the GET with the token the page told the shell (`club.token`) and holds a 2xx body;
 * `download.save` answers null for a cancelled dialog (`chosenPath` null), else takes the held body
 * (or fails with `writeFailure`) and answers the path; `download.progress` reports half of the
 * length; `download.cancel` ends a held or saving download.
 */
export function playShellDownloads(
  invoke: Mock<GearloomBridge['invoke']>,
  { chosenPath, writeFailure }: { chosenPath: string | null; writeFailure?: Error },
): PlayedDownloads {
  const held = new Map<number, Response>();
  const written = new Map<string, string>();
  const suggested: string[] = [];
  const cancelled = new Set<number>();
  let token: string | null = null;
  let nextId = 1;
  let saveGate: Promise<void> = Promise.resolve();
  invoke.mockImplementation(async (command, args = {}) => {
    const id = Number(args.id);
    switch (command) {
      case 'club.token':
        token = typeof args.token === 'string' ? args.token : null;
        return null;
      case 'download.start': {
        const response = await fetch(String(args.url), {
          headers: token ? { Authorization: `Bearer ${token}` } : {},
        });
        const contentDisposition = response.headers.get('Content-Disposition');
        if (!response.ok) {
          return { status: response.status, contentDisposition, body: await response.text() };
        }
        held.set(nextId, response);
        const size = Number(response.headers.get('Content-Length')) || null;
        return { status: response.status, contentDisposition, id: nextId++, size };
      }
      case 'download.progress': {
        const total = Number(held.get(id)?.headers.get('Content-Length')) || null;
        return { written: total === null ? 0 : total / 2, saving: true };
      }
      case 'download.save': {
        suggested.push(String(args.name));
        if (chosenPath === null) {
          held.delete(id);
          return null;
        }
        await saveGate;
        const response = held.get(id);
        held.delete(id);
        if (cancelled.has(id)) return { cancelled: true };
        if (writeFailure) throw writeFailure;
        written.set(chosenPath, (await response?.text()) ?? '');
        return { saved: chosenPath };
      }
      case 'download.cancel':
        cancelled.add(id);
        return null;
      default:
        return null;
    }
  });
  return {
    written,
    suggested,
    holdSaves() {
      let release = () => {};
      saveGate = new Promise((resolve) => (release = resolve));
      return release;
    },
  };
}
