import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';

/**
 * A dialog card over a translucent mask; a click on the mask (not the card) calls `onClose`.
 * The dialog is named by its title unless `label` gives a shorter name.
 */
export function Modal({
  title,
  label,
  onClose,
  children,
}: {
  title: string;
  label?: string;
  onClose?: () => void;
  children: ComponentChildren;
}) {
  const titleId = useId();
  return (
    <div
      class="modal-mask"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose?.();
      }}
    >
      <div
        class="modal-card"
        role="dialog"
        aria-modal="true"
        aria-label={label}
        aria-labelledby={label === undefined ? titleId : undefined}
      >
        <h3 class="modal-title" id={titleId}>
          {title}
        </h3>
        {children}
      </div>
    </div>
  );
}
