import type { RefObject } from 'preact';
import { useCallback } from 'preact/hooks';

/**
 * Keeps the keyboard where the member works: when the focused control inside an area is disabled
 * (an action runs) or leaves the page (a reviewed row leaves its list, a dialog closes), the focus
 * would fall back to the page's start; instead it goes to `target` (which needs `tabIndex={-1}`).
 * Put the returned handler on the area's `onFocusOut`: the web view reports such a loss as a
 * focus-out of the control, with nothing focused afterwards.
 */
export function useFocusRescue(target: RefObject<HTMLElement>): (event: FocusEvent) => void {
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
