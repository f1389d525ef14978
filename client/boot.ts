// The entry document's first script, run before its body is read (a file of its own: the
// document's policy allows no inline script). Its root holds two prepared screens; as they are
// read, this keeps the one that applies and gives the login card what this machine stored, so the
// first paint is already what the views will draw over it. Changes made here while the document is
// read land before anything is painted: mutation observers are told at the end of each task.
import { browserStorages, createSessionStore, DEFAULT_SERVER_BASE } from './core/session';
import { isDesktopShell } from './core/shell-bridge';
import {
  ENTRY_CLICKED_ATTRIBUTE,
  ENTRY_PART_ATTRIBUTE,
  ENTRY_SENT_ATTRIBUTE,
  type EntryPart,
} from './views/common/entryParts';

const stored = createSessionStore({ ...browserStorages, tokenVault: null, vaultToken: null });
// Inside the shell the token sits in its vault, which only the interface reads: there a stored
// user record is what tells that the start will test a sign-in.
const resuming = stored.loadUser() !== null && (isDesktopShell() || stored.loadToken() !== null);
const unwanted: EntryPart = resuming ? 'card' : 'spinner';
const remember = stored.loadRemember();
const serverBase = stored.getServerBase();
const adjusted = new WeakSet<Node>();

function adjust(): void {
  document
    .querySelectorAll(`[${ENTRY_PART_ATTRIBUTE}="${unwanted}"]`)
    .forEach((part) => part.remove());
  if (resuming) return;
  const box = document.querySelector<HTMLInputElement>('#root input[name="remember"]');
  if (box && !adjusted.has(box)) {
    adjusted.add(box);
    box.checked = remember;
  }
  // Only once the address has been read whole: the parser appends to the text it is reading.
  const current = document.querySelector('#root .server-current')?.firstChild;
  if (
    current instanceof Text &&
    !adjusted.has(current) &&
    current.data.endsWith(DEFAULT_SERVER_BASE)
  ) {
    adjusted.add(current);
    current.data = current.data.slice(0, -DEFAULT_SERVER_BASE.length) + serverBase;
  }
}

const observer = new MutationObserver(adjust);
observer.observe(document.documentElement, { childList: true, subtree: true });
// The document is read whole before the interface's module runs; from then on the views own it.
document.addEventListener(
  'readystatechange',
  () => {
    adjust();
    observer.disconnect();
  },
  { once: true },
);

// Enter on the entry card before the views have taken it over: the document's policy would drop
// the form's own submission, so the card notes it and the views send it once they are there.
document.addEventListener(
  'submit',
  (event) => {
    const form = event.target as HTMLFormElement;
    if (!form.closest(`[${ENTRY_PART_ATTRIBUTE}]`)) return;
    event.preventDefault();
    form.setAttribute(ENTRY_SENT_ATTRIBUTE, '');
  },
  { capture: true },
);

// A click on one of the card's other buttons (a tab, the server settings) before the views are
// there: the card notes the last one and the views click it again once they have taken over.
document.addEventListener(
  'click',
  (event) => {
    const button = (event.target as Element).closest('button');
    if (!button || button.type === 'submit' || !button.closest(`[${ENTRY_PART_ATTRIBUTE}]`)) return;
    document
      .querySelectorAll(`[${ENTRY_CLICKED_ATTRIBUTE}]`)
      .forEach((other) => other.removeAttribute(ENTRY_CLICKED_ATTRIBUTE));
    button.setAttribute(ENTRY_CLICKED_ATTRIBUTE, '');
  },
  { capture: true },
);
