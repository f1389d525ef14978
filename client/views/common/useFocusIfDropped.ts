import type { RefObject } from 'preact';
import { useEffect, useRef } from 'preact/hooks';

/**
 * After each change of `trigger` (not when first shown), gives `target` the focus if the focused
 * control was disabled or removed meanwhile, so the keyboard goes on from a neighbour instead of
 * from the top of the page.
 */
export function useFocusIfDropped(target: RefObject<HTMLElement>, trigger: unknown): void {
  const shown = useRef(trigger);
  useEffect(() => {
    if (Object.is(shown.current, trigger)) return;
    shown.current = trigger;
    // A browser may keep a control that was just disabled as the active element for a moment.
    const active = document.activeElement;
    if (active === null || active === document.body || active.matches(':disabled')) {
      target.current?.focus();
    }
  }, [target, trigger]);
}
