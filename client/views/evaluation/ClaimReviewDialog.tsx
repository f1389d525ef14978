import { formatPoints, trimText } from '../../core/format';
import type { EvaluationSubmission, ReviewVerb } from '../../core/records';
import { DialogActions } from '../common/DialogActions';
import { Modal } from '../common/Modal';
import { Field } from '../common/Field';
import { requesterOf } from './SubmissionCard';

export interface Reviewing {
  claim: EvaluationSubmission;
  mode: ReviewVerb;
}

/** Approves or rejects one pending claim; a rejection needs a comment the claimant will read. */
export function ClaimReviewDialog({
  reviewing: { claim, mode },
  comment,
  awardedPoints,
  onComment,
  onAwardedPoints,
  busy,
  onCancel,
  onConfirm,
}: {
  reviewing: Reviewing;
  comment: string;
  awardedPoints: string;
  onComment: (text: string) => void;
  onAwardedPoints: (text: string) => void;
  busy: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const action = mode === 'approve' ? '通过' : '驳回';
  const cancel = () => {
    if (!busy) onCancel();
  };
  return (
    <Modal title={`${action}「${claim.item_name}」`} onCancel={cancel}>
      <p class="modal-hint">
        申报人：{requesterOf(claim)} · 申报分值：{formatPoints(claim.points_claimed)}
      </p>
      {mode === 'approve' ? (
        <>
          <Field
            label="核定加分（可修改）"
            control={(id) => (
              <input
                id={id}
                type="number"
                step="0.5"
                min="0"
                max="100"
                value={awardedPoints}
                onInput={(event) => onAwardedPoints(event.currentTarget.value)}
              />
            )}
          />
          <Field
            label="审核备注（选填，对方可见）"
            control={(id) => (
              <input
                id={id}
                type="text"
                maxLength={200}
                value={comment}
                onInput={(event) => onComment(event.currentTarget.value)}
              />
            )}
          />
        </>
      ) : (
        <Field
          label="请填写驳回意见（对方可见）："
          labelClass="modal-hint"
          control={(id) => (
            <textarea
              id={id}
              class="reason-input"
              rows={3}
              placeholder="如：证书图片模糊，请重新上传清晰版"
              value={comment}
              onInput={(event) => onComment(event.currentTarget.value)}
            />
          )}
        />
      )}
      <DialogActions
        cancelDisabled={busy}
        onCancel={onCancel}
        confirm={`确认${action}`}
        confirmDisabled={busy || (mode === 'reject' && trimText(comment) === '')}
        onConfirm={onConfirm}
      />
    </Modal>
  );
}
