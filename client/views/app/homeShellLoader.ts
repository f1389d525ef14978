import type { HomeShell } from './HomeShell';

export type HomeShellView = typeof HomeShell;

let loading: Promise<HomeShellView> | null = null;

/**
 * The home frame and every screen it hosts come as a chunk of their own, so the interface's first
 * script holds only the app root and the login card. Loaded once; a failed load is tried again on
 * the next call.
 */
export function loadHomeShell(): Promise<HomeShellView> {
  loading ??= import('./HomeShell').then(
    (module) => module.HomeShell,
    (failure: unknown) => {
      loading = null;
      throw failure;
    },
  );
  return loading;
}
