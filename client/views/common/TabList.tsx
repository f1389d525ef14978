import type { ComponentChildren } from 'preact';

export interface TabEntry<K extends string> {
  key: K;
  label: ComponentChildren;
}

/** A row of tabs, one of them selected; the style roles of the list and its tabs vary by view. */
export function TabList<K extends string>({
  tabs,
  active,
  onChoose,
  listClass,
  tabClass,
  label,
}: {
  tabs: readonly TabEntry<K>[];
  active: K;
  onChoose: (key: K) => void;
  listClass: string;
  tabClass: string;
  label?: string;
}) {
  return (
    <div class={listClass} role="tablist" aria-label={label}>
      {tabs.map((tab) => (
        <button
          key={tab.key}
          type="button"
          role="tab"
          aria-selected={tab.key === active}
          class={tab.key === active ? `${tabClass} active` : tabClass}
          onClick={() => onChoose(tab.key)}
        >
          {tab.label}
        </button>
      ))}
    </div>
  );
}
