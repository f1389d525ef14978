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
