import type { VNode } from 'preact';
import { renderToString } from 'preact-render-to-string';
import { LoginView } from '../login/LoginView';
import { ENTRY_PART_ATTRIBUTE, type EntryPart } from '../common/entryParts';
import { StartSpinner } from './StartSpinner';

function markedPart(part: EntryPart, view: VNode): string {
  return renderToString(view).replace(/^<([a-z]+)/, `<$1 ${ENTRY_PART_ATTRIBUTE}="${part}"`);
}

/**
 * What the entry document's root holds before the script runs, drawn by the views themselves when
 * the interface is built: the login card as it first shows with nothing stored, and the spinner
 * that shows instead while a stored sign-in is tested.
 */
export function entryMarkup(): string {
  return (
    markedPart('card', <LoginView settings={null} onAuthed={() => {}} />) +
    markedPart('spinner', <StartSpinner />)
  );
}
