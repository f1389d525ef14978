import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';

/** A dialog card over a translucent mask; a click on the mask (not the card) calls `onClose`. */
export function Modal({
  title,
  onClose,
  children,
}: {
  title: string;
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
      <div class="modal-card" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <h3 class="modal-title" id={titleId}>
          {title}
        </h3>
        {children}
      </div>
    </div>
  );
}
