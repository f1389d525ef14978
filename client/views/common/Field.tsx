import type { VNode } from 'preact';
import { useId } from 'preact/hooks';

/**
 * A form field: its label above its control, joined by the control's id, which `control` puts on
 * the element the label names (a row may hold more than that one control).
 */
export function Field({
  label,
  required = false,
  labelClass = 'field-label',
  control,
}: {
  label: string;
  /** Marks the label with the required sign, for the eye only. */
  required?: boolean;
  /** The label's style role where a dialog words it as a hint. */
  labelClass?: string;
  control: (id: string) => VNode;
}) {
  const id = useId();
  return (
    <div class="field">
      <label class={labelClass} for={id}>
        {label}
        {required && (
          <span class="required-mark" aria-hidden="true">
            *
          </span>
        )}
      </label>
      {control(id)}
    </div>
  );
}

interface TypedFieldProps {
  label: string;
  value: string;
  placeholder?: string;
  onInput: (value: string) => void;
}

/** A one-line text field of at most `maxLength` characters. */
export function TextField({
  maxLength,
  placeholder,
  value,
  onInput,
  ...field
}: TypedFieldProps & { maxLength: number }) {
  return (
    <Field
      {...field}
      control={(id) => (
        <input
          id={id}
          type="text"
          maxLength={maxLength}
          placeholder={placeholder}
          value={value}
          onInput={(event) => onInput(event.currentTarget.value)}
        />
      )}
    />
  );
}

/** Points of a claim: 0 to 100 in steps of a half. */
export function PointsField({ placeholder, value, onInput, ...field }: TypedFieldProps) {
  return (
    <Field
      {...field}
      control={(id) => (
        <input
          id={id}
          type="number"
          step="0.5"
          min="0"
          max="100"
          placeholder={placeholder}
          value={value}
          onInput={(event) => onInput(event.currentTarget.value)}
        />
      )}
    />
  );
}

/** The reason a dialog asks for when it sends something back, worded as the dialog's hint. */
export function ReasonField({ placeholder, value, onInput, ...field }: TypedFieldProps) {
  return (
    <Field
      {...field}
      labelClass="modal-hint"
      control={(id) => (
        <textarea
          id={id}
          class="reason-input"
          rows={3}
          placeholder={placeholder}
          value={value}
          onInput={(event) => onInput(event.currentTarget.value)}
        />
      )}
    />
  );
}
