import { useId } from 'preact/hooks';

/**
 * Chosen tags as removable chips, then the field that adds one on Enter, on "," and on leaving it.
 * The field's own text is handed over, so a key typed before a redraw is never lost.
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
  return (
    <div class="tag-edit">
      {tags.map((tag) => (
        <button type="button" class="chip chip-active" key={tag} onClick={() => onRemove(tag)}>
          {`${tag} ×`}
        </button>
      ))}
      <input
        type="text"
        class="tag-input"
        aria-label="标签"
        list={listId}
        value={input}
        placeholder="输入后回车添加"
        onInput={(event) => onInput(event.currentTarget.value)}
        onKeyDown={(event) => {
          // Enter while an input method is composing belongs to the composition.
          if (event.isComposing || (event.key !== 'Enter' && event.key !== ',')) return;
          event.preventDefault();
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
