import { useId } from 'preact/hooks';
import { trimText } from '../../../core/format';
import { Modal } from '../../common/Modal';

/**
 * Asks for the reason of sending back a request or a work. It stays open, with what was typed,
 * until the rejection went through or the administrator cancels; nothing closes it while busy.
 */
export function RejectDialog({
  title,
  reason,
  busy,
  onReasonChange,
  onCancel,
  onConfirm,
}: {
  title: string;
  reason: string;
  busy: boolean;
  onReasonChange: (reason: string) => void;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const fieldId = useId();
  const cancel = () => {
    if (!busy) onCancel();
  };
  return (
    <Modal title={`打回「${title}」`} onCancel={cancel}>
      <form
        class="reject-form"
        onSubmit={(event) => {
          event.preventDefault();
          onConfirm();
        }}
      >
        <label class="modal-hint" for={fieldId}>
          请填写打回原因（对方可见）：
        </label>
        <textarea
          id={fieldId}
          class="reason-input"
          rows={3}
          placeholder="如：资料不完整，请补充踩坑复盘颗粒"
          value={reason}
          onInput={(event) => onReasonChange(event.currentTarget.value)}
        />
        <div class="modal-actions">
          <button type="button" class="btn-ghost" disabled={busy} onClick={cancel}>
            取消
          </button>
          <button type="submit" class="btn-primary" disabled={busy || trimText(reason) === ''}>
            确认打回
          </button>
        </div>
      </form>
    </Modal>
  );
}
