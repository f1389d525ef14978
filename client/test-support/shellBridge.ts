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
  /** Holds every `download.save` until the test releases it. */
  holdSaves(): () => void;
}

/**
 * Plays the shell's side of a download against the fake server behind `fetch`: `download.start`
 * sends the GET and holds a 2xx body, the save dialog answers `chosenPath`, `download.save` takes
 * the held body (or fails with `writeFailure`), `download.progress` reports half of the length.
 */
export function playShellDownloads(
  invoke: Mock<GearloomBridge['invoke']>,
  { chosenPath, writeFailure }: { chosenPath: string | null; writeFailure?: Error },
): PlayedDownloads {
  const held = new Map<number, Response>();
  const written = new Map<string, string>();
  let nextId = 1;
  let saveGate: Promise<void> = Promise.resolve();
  invoke.mockImplementation(async (command, args = {}) => {
    const id = Number(args.id);
    switch (command) {
      case 'download.start': {
        const authorization = typeof args.authorization === 'string' ? args.authorization : null;
        const response = await fetch(String(args.url), {
          headers: authorization ? { Authorization: authorization } : {},
        });
        const contentDisposition = response.headers.get('Content-Disposition');
        if (!response.ok) {
          return { status: response.status, contentDisposition, body: await response.text() };
        }
        held.set(nextId, response);
        const size = Number(response.headers.get('Content-Length')) || null;
        return { status: response.status, contentDisposition, id: nextId++, size };
      }
      case 'dialog.save':
        return chosenPath;
      case 'download.progress': {
        const total = Number(held.get(id)?.headers.get('Content-Length')) || null;
        return { written: total === null ? 0 : total / 2, total };
      }
      case 'download.save': {
        await saveGate;
        const response = held.get(id);
        held.delete(id);
        if (writeFailure) throw writeFailure;
        written.set(String(args.path), (await response?.text()) ?? '');
        return null;
      }
      case 'download.discard':
        held.delete(id);
        return null;
      default:
        return null;
    }
  });
  return {
    written,
    holdSaves() {
      let release = () => {};
      saveGate = new Promise((resolve) => (release = resolve));
      return release;
    },
  };
}
