import { useEffect, useMemo, useRef } from 'preact/hooks';

/**
 * Where loads of one view overlap, only the most recently started one may apply its answer.
 * `start()` marks a new load and returns a check that stays true only while that load is the
 * latest and the view is still shown.
 */
export function useLatestLoad(): { start: () => () => boolean } {
  const counter = useRef(0);
  useEffect(
    () => () => {
      counter.current += 1;
    },
    [],
  );
  return useMemo(
    () => ({
      start() {
        const id = ++counter.current;
        return () => id === counter.current;
      },
    }),
    [],
  );
}
