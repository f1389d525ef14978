import type { VNode } from 'preact';
import { useId } from 'preact/hooks';

/** A field of the console's forms: its label above its control, joined by the control's id. */
export function FormField({ label, control }: { label: string; control: (id: string) => VNode }) {
  const id = useId();
  return (
    <div class="field">
      <label class="field-label" for={id}>
        {label}
      </label>
      {control(id)}
    </div>
  );
}

/** A one-line text field of the console's forms. */
export function TextField({
  label,
  maxLength,
  placeholder,
  value,
  onInput,
}: {
  label: string;
  maxLength: number;
  placeholder: string;
  value: string;
  onInput: (event: { currentTarget: HTMLInputElement }) => void;
}) {
  return (
    <FormField
      label={label}
      control={(id) => (
        <input
          id={id}
          type="text"
          maxLength={maxLength}
          placeholder={placeholder}
          value={value}
          onInput={onInput}
        />
      )}
    />
  );
}
