import type { RefObject } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

/**
 * After each change of `trigger` (not when first shown), gives `target` the focus if the focus has
 * fallen to the page body meanwhile (the focused control was disabled or removed), so the keyboard
 * goes on from a neighbour instead of from the top of the page.
 */
export function useFocusIfDropped(target: RefObject<HTMLElement>, trigger: unknown): void {
  const shown = useRef(trigger);
  useEffect(() => {
    if (Object.is(shown.current, trigger)) return;
    shown.current = trigger;
    const active = document.activeElement;
    if (active === null || active === document.body) target.current?.focus();
  }, [target, trigger]);
}
