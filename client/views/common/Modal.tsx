import type { ComponentChildren } from 'preact';
import { useId, useRef } from 'preact/hooks';
import { useDialogFocus } from './useDialogFocus';

/**
 * A modal dialog over a translucent mask, for every dialog of the interface. Focus moves into it
 * when it opens, Tab stays inside, Escape calls `onCancel` (what its "取消" does) and focus returns
 * to the opener when it closes. A click on the overlay calls `onMaskClick`, when given: on the mask
 * or on the dialog's own ground beside what it holds (a card without a ground of its own, such as an
 * enlarged image's, looks like the mask there). Without it the mask does nothing.
 *
 * The dialog is named by `title` (shown as its heading) unless `label` gives a shorter name; a
 * dialog without a visible title (an enlarged image) gives only `label` and its own `cardClass`.
 * `describedBy` names the element whose text is its instruction, read after its name.
 */
export function Modal({
  title,
  label,
  cardClass = 'modal-card',
  describedBy,
  onCancel,
  onMaskClick,
  children,
}: {
  title?: string;
  label?: string;
  cardClass?: string;
  describedBy?: string;
  onCancel: () => void;
  onMaskClick?: () => void;
  children: ComponentChildren;
}) {
  const titleId = useId();
  const card = useRef<HTMLDivElement>(null);
  useDialogFocus(card, onCancel);
  return (
    <div
      class="modal-mask"
      onClick={(event) => {
        if (event.target === event.currentTarget || event.target === card.current) {
          onMaskClick?.();
        }
      }}
    >
      <div
        ref={card}
        class={cardClass}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        aria-labelledby={label === undefined && title !== undefined ? titleId : undefined}
        aria-describedby={describedBy}
        tabIndex={-1}
      >
        {title !== undefined && (
          <h2 class="modal-title" id={titleId}>
            {title}
          </h2>
        )}
        {children}
      </div>
    </div>
  );
}
