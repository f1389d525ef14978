import type { RefObject } from 'preact';
import { useCallback, useEffect, useRef } from 'preact/hooks';
import { focusDropped } from './useFocusRescue';

export interface NextRowFocus<K> {
  /** The list's heading (with `tabIndex={-1}`): the focus waits there while the list reloads. */
  heading: RefObject<HTMLHeadingElement>;
  /** The ref for the first action of the row `key`. */
  firstAction: (key: K) => (element: HTMLElement | null) => void;
  /** The action on the row `key` went through: the keyboard goes on from the row after it. */
  decided: (key: K) => void;
}

interface Decision<K> {
  key: K;
  /** Where the row stood in the list, for finding its follower once it has left. */
  position: number;
}

/**
 * Keeps the keyboard in a list whose rows are decided one by one (approved, rejected): once a
 * row's action went through and the list has settled (`busy` over, reloaded), the focus goes to
 * the first action of the next row that has one, or else to the list's heading. It moves the focus
 * only from where nobody put it: the page's start, a disabled control, the list's heading or an
 * area around the list (where a focus rescue parks it).
 *
 * `keys` are the rows shown, in order.
 */
export function useNextRowFocus<K>(keys: readonly K[] | undefined, busy: boolean): NextRowFocus<K> {
  const heading = useRef<HTMLHeadingElement>(null);
  const shownKeys = useRef(keys);
  shownKeys.current = keys;
  const actions = useRef(new Map<K, HTMLElement>());
  const actionRefs = useRef(new Map<K, (element: HTMLElement | null) => void>());
  const decision = useRef<Decision<K> | null>(null);

  const firstAction = useCallback((key: K) => {
    let ref = actionRefs.current.get(key);
    if (ref === undefined) {
      ref = (element) => {
        if (element) {
          actions.current.set(key, element);
        } else {
          actions.current.delete(key);
          actionRefs.current.delete(key);
        }
      };
      actionRefs.current.set(key, ref);
    }
    return ref;
  }, []);

  const decided = useCallback((key: K) => {
    decision.current = { key, position: Math.max(shownKeys.current?.indexOf(key) ?? 0, 0) };
  }, []);

  useEffect(() => {
    const made = decision.current;
    const title = heading.current;
    if (made === null) return;
    if (title === null) {
      decision.current = null;
      return;
    }
    const free = focusDropped() || (document.activeElement?.contains(title) ?? true);
    if (busy) {
      // The decided row's dialog has closed and its buttons wait: the focus waits on the heading.
      if (free) title.focus();
      return;
    }
    decision.current = null;
    if (free) (nextAction(made, shownKeys.current ?? [], actions.current) ?? title).focus();
  });

  return { heading, firstAction, decided };
}

/** The first usable action of a row after the decided one, which may have left the list. */
function nextAction<K>(
  { key, position }: Decision<K>,
  keys: readonly K[],
  actions: ReadonlyMap<K, HTMLElement>,
): HTMLElement | undefined {
  const stays = keys.indexOf(key);
  return keys
    .slice(stays === -1 ? position : stays + 1)
    .map((following) => actions.get(following))
    .find((action) => action !== undefined && !action.matches(':disabled'));
}
