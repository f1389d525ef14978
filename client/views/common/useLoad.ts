import { useCallback, useEffect, useRef, useState, type Inputs } from 'preact/hooks';
import { describeError, isOffline } from '../../core/api-client';
import { useLatestLoad } from './useLatestLoad';

export interface LoadOptions<T = never> {
  /** The view's text for a failure without a usable message of its own. */
  fallback?: string;
  /** A failed load also drops the data held from before (default: the data stays). */
  dropOnFailure?: boolean;
  /**
   * What a failed load leaves of the data held, e.g. empty lists in place of the old ones, so that
   * neither a placeholder nor an outdated list shows again on the next load.
   */
  afterFailure?(held: T | undefined): T | undefined;
  /** Told of every failure that applies, e.g. to show it briefly besides the lasting `error`. */
  onFailure?: (failure: unknown) => void;
}

/** For a load that answers only part of the data: `merge` folds each answer into what is held. */
export interface MergingLoadOptions<T, A> extends LoadOptions<T> {
  merge(held: T | undefined, answer: A): T;
}

export interface Loaded<T> {
  /** The latest answer applied; undefined until the first one. */
  data: T | undefined;
  /** The `describeError` text of the latest load's failure; empty otherwise and while it runs. */
  error: string;
  /** The latest load failed while the platform reported no network. */
  offline: boolean;
  /** A load is running; the data held stays until its answer arrives. */
  loading: boolean;
  /** Starts a new load; settles when it has, whether or not its answer still applied. */
  reload: () => Promise<void>;
  /** Changes the held data in place, e.g. after an action whose result is known. */
  update: (change: (held: T | undefined) => T | undefined) => void;
}

interface LoadState<T> {
  data: T | undefined;
  error: string;
  offline: boolean;
  loading: boolean;
}

/**
 * Loads when shown and whenever `deps` change, and again on `reload`. Loads may overlap: only the
 * most recently started one applies its answer, and none applies once the view is gone.
 */
export function useLoad<T>(
  load: () => Promise<T>,
  deps: Inputs,
  options?: LoadOptions<T>,
): Loaded<T>;
export function useLoad<T, A>(
  load: () => Promise<A>,
  deps: Inputs,
  options: MergingLoadOptions<T, A>,
): Loaded<T>;
export function useLoad<T, A>(
  load: () => Promise<A>,
  deps: Inputs,
  options: LoadOptions<T> & Partial<MergingLoadOptions<T, A>> = {},
): Loaded<T> {
  const [state, setState] = useState<LoadState<T>>({
    data: undefined,
    error: '',
    offline: false,
    loading: true,
  });
  const loads = useLatestLoad();
  // A reload started from a handler runs with what the view shows now.
  const latest = useRef({ load, options });
  latest.current = { load, options };

  const reload = useCallback(async () => {
    const isLatest = loads.start();
    setState((held) =>
      held.loading && held.error === ''
        ? held
        : { ...held, loading: true, error: '', offline: false },
    );
    const { load, options } = latest.current;
    try {
      const answer = await load();
      if (!isLatest()) return;
      setState((held) => ({
        data: options.merge ? options.merge(held.data, answer) : (answer as unknown as T),
        error: '',
        offline: false,
        loading: false,
      }));
    } catch (failure) {
      if (!isLatest()) return;
      const { fallback, dropOnFailure = false, afterFailure, onFailure } = options;
      const error = describeError(failure, fallback);
      const offline = isOffline();
      setState((held) => ({
        data: dropOnFailure ? undefined : afterFailure ? afterFailure(held.data) : held.data,
        error,
        offline,
        loading: false,
      }));
      onFailure?.(failure);
    }
  }, [loads]);

  useEffect(() => {
    void reload();
    // The caller's `deps` stand for what `load` reads; `reload` itself never changes meaning.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  const update = useCallback(
    (change: (held: T | undefined) => T | undefined) =>
      setState((held) => ({ ...held, data: change(held.data) })),
    [],
  );

  return { ...state, reload, update };
}
