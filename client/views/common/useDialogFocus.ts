import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

const TABBABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

/** The controls inside `root` that Tab reaches, in document order. */
export function tabbableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(TABBABLE)).filter((element) => {
    if (element.closest('[hidden], [inert]')) return false;
    const style = getComputedStyle(element);
    return style.display !== 'none' && style.visibility !== 'hidden';
  });
}

/** Open dialogs, innermost last: only the last one keeps focus and answers Escape. */
const openDialogs: RefObject<HTMLElement>[] = [];

/**
 * Modal keyboard behaviour for a dialog or overlay whose root element is `root`: focus moves in
 * when it opens (to the first control, or to the root itself when it has none), Tab and Shift+Tab
 * cycle inside, Escape calls `onEscape`, and when it closes focus returns to the control that was
 * focused when it opened, if that control can still take focus.
 */
export function useDialogFocus(root: RefObject<HTMLElement>, onEscape: () => void): void {
  // Read during the first render, before any effect of the dialog moves focus.
  const [opener] = useState(() => document.activeElement as HTMLElement | null);
  const escape = useRef(onEscape);
  escape.current = onEscape;

  useEffect(() => {
    const dialog = root.current;
    if (!dialog) return;
    openDialogs.push(root);
    const isTop = () => openDialogs[openDialogs.length - 1] === root;

    if (!dialog.contains(document.activeElement)) (tabbableIn(dialog)[0] ?? dialog).focus();

    const onKeyDown = (event: KeyboardEvent) => {
      if (!isTop() || event.defaultPrevented) return;
      if (event.key === 'Escape' && !event.isComposing) {
        event.preventDefault();
        escape.current();
      } else if (event.key === 'Tab') {
        cycle(dialog, event);
      }
    };
    // Focus that lands outside (a click through, a script) is brought back in.
    const onFocusIn = (event: FocusEvent) => {
      if (isTop() && event.target instanceof Node && !dialog.contains(event.target)) {
        (tabbableIn(dialog)[0] ?? dialog).focus();
      }
    };
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
      openDialogs.splice(openDialogs.indexOf(root), 1);
      if (opener?.isConnected && !opener.matches(':disabled')) opener.focus();
    };
  }, [root, opener]);
}

/** Wraps Tab from the last control to the first and Shift+Tab from the first to the last. */
function cycle(dialog: HTMLElement, event: KeyboardEvent) {
  const controls = tabbableIn(dialog);
  if (controls.length === 0) {
    event.preventDefault();
    dialog.focus();
    return;
  }
  const first = controls[0];
  const last = controls[controls.length - 1];
  const current = document.activeElement;
  const inside = current instanceof HTMLElement && controls.includes(current);
  if (event.shiftKey && (!inside || current === first)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || current === last)) {
    event.preventDefault();
    first.focus();
  }
}
