import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

const TOAST_MS = 2400;

/**
 * A one-line toast emptied by a timer. By default every toast keeps its own timer, so an earlier
 * timer may end a later toast early; with `restart` a new toast cancels the running timer.
 */
export function useToast(
  durationMs: number = TOAST_MS,
  restart = false,
): [string, (text: string) => void] {
  const [text, setText] = useState('');
  const timers = useRef<Set<ReturnType<typeof setTimeout>>>(new Set());

  useEffect(() => {
    const running = timers.current;
    return () => running.forEach(clearTimeout);
  }, []);

  const show = useCallback(
    (next: string) => {
      setText(next);
      if (restart) {
        timers.current.forEach(clearTimeout);
        timers.current.clear();
      }
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        setText('');
      }, durationMs);
      timers.current.add(timer);
    },
    [durationMs, restart],
  );

  return [text, show];
}
