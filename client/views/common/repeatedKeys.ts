/**
 * Held down, Enter repeats: on a button or in a form field every repeat would run the action
 * again, confirming what was only meant once (a toggle flips back, a form is sent twice). Put on
 * a view's root, this lets only the first press act; text areas keep their repeated line breaks.
 */
export function ignoreRepeatedEnter(event: KeyboardEvent): void {
  if (event.key !== 'Enter' || !event.repeat) return;
  if (event.target instanceof HTMLTextAreaElement) return;
  event.preventDefault();
}
