import { ENTRY_CLICKED_ATTRIBUTE, ENTRY_SENT_ATTRIBUTE } from '../common/entryParts';

/** What the member did on the login card the entry document painted, before the script ran. */
export interface EntryCardInput {
  username: string;
  password: string;
  remember: boolean;
  /** The member pressed Enter (or the button) with the card filled in. */
  sent: boolean;
  /** The text of the other button the member clicked last, to be clicked again; null for none. */
  clicked: string | null;
}

let kept: EntryCardInput | null = null;

/**
 * Reads the entry document's login card in `root`, if it shows one, right before the views draw
 * over it: the card they draw starts from it, and since they reuse its elements, the field with
 * the focus keeps it with its selection.
 */
export function keepEntryCardInput(root: Element): void {
  const form = root.querySelector('form');
  const field = (name: string) => form?.elements.namedItem(name);
  const username = field('username');
  const password = field('password');
  const remember = field('remember');
  kept =
    username instanceof HTMLInputElement &&
    password instanceof HTMLInputElement &&
    remember instanceof HTMLInputElement
      ? {
          username: username.value,
          password: password.value,
          remember: remember.checked,
          sent: form!.hasAttribute(ENTRY_SENT_ATTRIBUTE),
          clicked: root.querySelector(`[${ENTRY_CLICKED_ATTRIBUTE}]`)?.textContent?.trim() ?? null,
        }
      : null;
}

/** The input kept for the first login card the views draw; later cards start afresh. */
export function takeEntryCardInput(): EntryCardInput | null {
  const input = kept;
  kept = null;
  return input;
}
