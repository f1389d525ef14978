import { useId, useLayoutEffect, useRef } from 'preact/hooks';

/**
 * Chosen tags as removable chips, then the field that adds one on Enter, on "," and on leaving it.
 * The field's own text is handed over, so a key typed before a redraw is never lost.
 *
 * After a tag is added from the keyboard, the browser's suggestion list is closed: left open over
 * the buttons below, it takes a click meant for "确认提交" as a chosen suggestion. After a chip is
 * removed, the focus goes to the next chip, else to the field, never to the page's start.
 */
export function TagEditor({
  tags,
  input,
  suggestions,
  onInput,
  onCommit,
  onRemove,
}: {
  tags: readonly string[];
  input: string;
  suggestions: readonly string[];
  onInput: (text: string) => void;
  onCommit: (text: string) => void;
  onRemove: (tag: string) => void;
}) {
  const listId = useId();
  const field = useRef<HTMLInputElement>(null);
  const area = useRef<HTMLDivElement>(null);
  const committedByKey = useRef(false);
  const removedAt = useRef<number | null>(null);

  useLayoutEffect(() => {
    const element = field.current;
    if (!committedByKey.current || !element || input !== '') return;
    committedByKey.current = false;
    // The suggestion list closes with the focus; the field, now empty, takes it straight back.
    element.blur();
    element.focus();
  }, [input]);

  useLayoutEffect(() => {
    const index = removedAt.current;
    if (index === null) return;
    removedAt.current = null;
    const chips = area.current?.querySelectorAll<HTMLButtonElement>('.chip') ?? [];
    (chips[index] ?? field.current)?.focus();
  }, [tags]);

  return (
    <div class="tag-edit" ref={area}>
      {tags.map((tag, index) => (
        <button
          type="button"
          class="chip chip-active"
          key={tag}
          onClick={() => {
            removedAt.current = index;
            onRemove(tag);
          }}
        >
          {`${tag} ×`}
        </button>
      ))}
      <input
        ref={field}
        type="text"
        class="tag-input"
        aria-label="标签"
        list={listId}
        value={input}
        placeholder="输入后回车添加"
        onInput={(event) => {
          committedByKey.current = false;
          onInput(event.currentTarget.value);
        }}
        onKeyDown={(event) => {
          // Enter while an input method is composing belongs to the composition.
          if (event.isComposing || (event.key !== 'Enter' && event.key !== ',')) return;
          event.preventDefault();
          committedByKey.current = true;
          onCommit(event.currentTarget.value);
        }}
        onBlur={(event) => onCommit(event.currentTarget.value)}
      />
      <datalist id={listId}>
        {suggestions
          .filter((name) => !tags.includes(name))
          .map((name) => (
            <option key={name} value={name} />
          ))}
      </datalist>
    </div>
  );
}
