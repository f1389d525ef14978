import type { ComponentChildren } from 'preact';

/**
 * The footer of a dialog: "取消" and the primary action. Without `onConfirm` the primary button
 * submits the dialog's form, so that Enter in a field confirms too.
 */
export function DialogActions({
  cancelDisabled = false,
  onCancel,
  confirm,
  confirmDisabled,
  onConfirm,
}: {
  cancelDisabled?: boolean;
  onCancel: () => void;
  confirm: ComponentChildren;
  confirmDisabled: boolean;
  onConfirm?: () => void;
}) {
  return (
    <div class="modal-actions">
      <button type="button" class="btn-ghost" disabled={cancelDisabled} onClick={onCancel}>
        取消
      </button>
      <button
        type={onConfirm ? 'button' : 'submit'}
        class="btn-primary"
        disabled={confirmDisabled}
        onClick={onConfirm}
      >
        {confirm}
      </button>
    </div>
  );
}
