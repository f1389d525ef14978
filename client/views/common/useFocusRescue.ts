import type { RefObject } from 'preact';
import { useCallback, useEffect, useRef } from 'preact/hooks';

/** The focus fell to the page's start, or stays on a control that can no longer be used. */
export function focusDropped(): boolean {
  const active = document.activeElement;
  // A browser may keep a control that was just disabled as the active element for a moment.
  return active === null || active === document.body || active.matches(':disabled');
}

/**
 * Keeps the keyboard where the member works: when the focused control is disabled (an action
 * runs) or leaves the page (a row leaves its list, a dialog closes, a chip is removed), the focus
 * would fall back to the page's start; instead it goes to `target` (a neighbour, or an area with
 * `tabIndex={-1}`). It steps in only when the focus was lost, never taking it from where it is.
 *
 * It notices the loss two ways: through the returned handler, put on an area's `onFocusOut` (the
 * web view reports such a loss as a focus-out of the control, with nothing focused afterwards);
 * and, when given a `trigger`, after each change of it (not when first shown).
 */
export function useFocusRescue(
  target: RefObject<HTMLElement>,
  trigger?: unknown,
): (event: FocusEvent) => void {
  const shown = useRef(trigger);
  useEffect(() => {
    if (Object.is(shown.current, trigger)) return;
    shown.current = trigger;
    if (focusDropped()) target.current?.focus();
  }, [target, trigger]);

  return useCallback(
    (event: FocusEvent) => {
      const control = event.target;
      if (!(control instanceof HTMLElement)) return;
      queueMicrotask(() => {
        const active = document.activeElement;
        const fellOff = active === null || active === document.body;
        const unusable = !control.isConnected || control.matches(':disabled');
        if (fellOff && unusable) target.current?.focus();
      });
    },
    [target],
  );
}
