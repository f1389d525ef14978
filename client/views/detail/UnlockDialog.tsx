import { useId } from 'preact/hooks';
import { trimText } from '../../core/format';
import { DialogActions } from '../common/DialogActions';
import { Modal } from '../common/Modal';

/**
 * Asks for the reason of an unlock request; the mask does not close it, "取消" and Escape do.
 * The reason field is the dialog's first control, so it takes the focus when the dialog opens.
 */
export function UnlockDialog({
  workTitle,
  reason,
  submitting,
  onReasonChange,
  onCancel,
  onSubmit,
}: {
  workTitle: string;
  reason: string;
  submitting: boolean;
  onReasonChange: (reason: string) => void;
  onCancel: () => void;
  onSubmit: () => void;
}) {
  const blank = trimText(reason) === '';
  const instructionId = useId();
  return (
    <Modal
      title={`申请解锁「${workTitle}」`}
      label="申请解锁"
      describedBy={instructionId}
      onCancel={onCancel}
    >
      <form
        class="unlock-form"
        onSubmit={(event) => {
          event.preventDefault();
          onSubmit();
        }}
      >
        <p class="modal-tip" id={instructionId}>
          请填写申请理由（用途/所属队伍等），管理员审批通过后可查看与下载。
        </p>
        <textarea
          class="reason-input"
          rows={4}
          required
          aria-label="申请理由"
          placeholder="如：我是 2026 备赛队员，需要参考机械臂轨迹规划方案…"
          value={reason}
          onInput={(event) => onReasonChange(event.currentTarget.value)}
        />
        <DialogActions
          onCancel={onCancel}
          confirm={submitting ? '提交中…' : '提交申请'}
          confirmDisabled={submitting || blank}
        />
      </form>
    </Modal>
  );
}
