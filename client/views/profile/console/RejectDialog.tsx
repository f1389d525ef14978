import { trimText } from '../../../core/format';
import { DialogActions } from '../../common/DialogActions';
import { ReasonField } from '../../common/Field';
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
        <ReasonField
          label="请填写打回原因（对方可见）："
          placeholder="如：资料不完整，请补充踩坑复盘颗粒"
          value={reason}
          onInput={onReasonChange}
        />
        <DialogActions
          cancelDisabled={busy}
          onCancel={cancel}
          confirm="确认打回"
          confirmDisabled={busy || trimText(reason) === ''}
        />
      </form>
    </Modal>
  );
}
