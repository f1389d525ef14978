import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';

export interface TabEntry<K extends string> {
  key: K;
  label: ComponentChildren;
}

/** Keys that move focus along a row of tabs, mapped to the index they move to. */
const MOVES: Readonly<Record<string, (index: number, count: number) => number>> = {
  ArrowRight: (index, count) => (index + 1) % count,
  ArrowLeft: (index, count) => (index - 1 + count) % count,
  Home: () => 0,
  End: (_index, count) => count - 1,
};

/**
 * A row of tabs, one of them selected; the style roles of the list and its tabs vary by view.
 * The row is one Tab stop (the selected tab); the arrow keys, Home and End move along it, and Enter
 * or Space chooses the focused tab, since a tab's screen may load or drop what was typed. Where the
 * screens are cheap to show, `chooseOnMove` makes moving choose the tab too.
 */
export function TabList<K extends string>({
  tabs,
  active,
  onChoose,
  listClass,
  tabClass,
  label,
  chooseOnMove = false,
}: {
  tabs: readonly TabEntry<K>[];
  active: K;
  onChoose: (key: K) => void;
  listClass: string;
  tabClass: string;
  label?: string;
  chooseOnMove?: boolean;
}) {
  const list = useRef<HTMLDivElement>(null);
  // The Tab stop: the selected tab, or the first while none of them is selected.
  const stop = tabs.some((tab) => tab.key === active) ? active : tabs[0]?.key;

  const onKeyDown = (event: KeyboardEvent) => {
    const move = MOVES[event.key];
    const buttons = Array.from(list.current?.querySelectorAll<HTMLElement>('[role="tab"]') ?? []);
    const from = buttons.indexOf(event.target as HTMLElement);
    if (!move || from < 0) return;
    event.preventDefault();
    const to = move(from, buttons.length);
    buttons[to].focus();
    if (chooseOnMove) onChoose(tabs[to].key);
  };

  return (
    <div ref={list} class={listClass} role="tablist" aria-label={label} onKeyDown={onKeyDown}>
      {tabs.map((tab) => (
        <button
          key={tab.key}
          type="button"
          role="tab"
          aria-selected={tab.key === active}
          tabIndex={tab.key === stop ? 0 : -1}
          class={tab.key === active ? `${tabClass} active` : tabClass}
          onClick={() => onChoose(tab.key)}
        >
          {tab.label}
        </button>
      ))}
    </div>
  );
}
