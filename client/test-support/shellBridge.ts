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
