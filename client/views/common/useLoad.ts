import { useCallback, useEffect, useRef, useState, type Inputs } from 'preact/hooks';
import { describeError, isOffline } from '../../core/api-client';
import { useLatestLoad } from './useLatestLoad';

export interface LoadOptions {
  /** The view's text for a failure without a usable message of its own. */
  fallback?: string;
  /** A failed load also drops the data held from before (default: the data stays). */
  dropOnFailure?: boolean;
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
  options: LoadOptions = {},
): Loaded<T> {
  const { fallback, dropOnFailure = false } = options;
  const [state, setState] = useState<LoadState<T>>({
    data: undefined,
    error: '',
    offline: false,
    loading: true,
  });
  const loads = useLatestLoad();
  // A reload started from a handler runs with what the view shows now.
  const latestLoad = useRef(load);
  latestLoad.current = load;

  const reload = useCallback(async () => {
    const isLatest = loads.start();
    setState((held) =>
      held.loading && held.error === ''
        ? held
        : { ...held, loading: true, error: '', offline: false },
    );
    try {
      const data = await latestLoad.current();
      if (isLatest()) setState({ data, error: '', offline: false, loading: false });
    } catch (failure) {
      if (!isLatest()) return;
      const error = describeError(failure, fallback);
      const offline = isOffline();
      setState((held) => ({
        data: dropOnFailure ? undefined : held.data,
        error,
        offline,
        loading: false,
      }));
    }
  }, [loads, fallback, dropOnFailure]);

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
