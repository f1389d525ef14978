import { useCallback, useRef, useState } from 'preact/hooks';

export interface Action<A extends unknown[]> {
  /** Runs the action unless it is already running; a trigger meanwhile is ignored. */
  run: (...args: A) => Promise<void>;
  /** The action is running: for labels and disabled buttons. */
  busy: boolean;
}

/** One action that runs once at a time, such as a submit or a download. */
export function useAction<A extends unknown[]>(
  action: (...args: A) => Promise<void> | void,
): Action<A> {
  const [busy, setBusy] = useState(false);
  // `busy` redraws the buttons; this ref stops a second trigger that arrives before the redraw.
  const running = useRef(false);
  const latestAction = useRef(action);
  latestAction.current = action;

  const run = useCallback(async (...args: A) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await latestAction.current(...args);
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);

  return { run, busy };
}
