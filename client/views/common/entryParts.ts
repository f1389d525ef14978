/**
 * The entry document's root holds two prepared screens before any script runs, each marked with
 * this attribute: the login card and the start spinner. The first script keeps the one that
 * applies; the views then draw over it.
 */
export const ENTRY_PART_ATTRIBUTE = 'data-entry-part';

export type EntryPart = 'card' | 'spinner';

/** Set on the entry document's login form when the member sent it before the script ran. */
export const ENTRY_SENT_ATTRIBUTE = 'data-entry-sent';

/** Set on the entry document's button the member last clicked (other than sending) before the script ran. */
export const ENTRY_CLICKED_ATTRIBUTE = 'data-entry-clicked';
