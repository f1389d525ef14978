import { useState } from 'preact/hooks';
import { describeError } from '../../core/api-client';
import { formatPoints, trimText } from '../../core/format';
import type { EvaluationSubmission, ReviewVerb } from '../../core/records';
import { reviewClaim } from '../../core/api/evaluation-claims';
import { DialogActions } from '../common/DialogActions';
import { Modal } from '../common/Modal';
import type { PageActions } from '../common/pageActions';
import { plainDecimal, typedNumber } from './evaluationRules';
import { PointsField, ReasonField, TextField } from '../common/Field';
import { requesterOf } from './SubmissionCard';

export interface Reviewing {
  claim: EvaluationSubmission;
  mode: ReviewVerb;
}

/**
 * The review of one claim and its rules; `reviewed` is told of the claim once its review went
 * through and the dialog has closed (it loads the reviewed list again).
 */
export function useClaimReview(
  actions: PageActions,
  reviewed: (claim: EvaluationSubmission) => Promise<void>,
) {
  const [reviewing, setReviewing] = useState<Reviewing | null>(null);
  const [comment, setComment] = useState('');
  const [awardedPoints, setAwardedPoints] = useState('');

  function open(claim: EvaluationSubmission, mode: ReviewVerb) {
    setComment('');
    setAwardedPoints(plainDecimal(claim.points_claimed));
    setReviewing({ claim, mode });
  }

  const confirm = () =>
    actions.run(async () => {
      if (!reviewing) return;
      const { claim, mode } = reviewing;
      if (mode === 'reject' && trimText(comment) === '') {
        actions.toast('驳回需填写意见');
        return;
      }
      const awarded = mode === 'approve' ? typedNumber(awardedPoints) : null;
      if (Number.isNaN(awarded)) {
        actions.toast('核定分值格式不正确');
        return;
      }
      try {
        await reviewClaim(claim.id, mode, comment, awarded);
      } catch (failure) {
        actions.toast(describeError(failure, '操作失败，请重试'));
        return;
      }
      actions.toast(mode === 'approve' ? '已通过' : '已驳回');
      setReviewing(null);
      setComment('');
      setAwardedPoints('');
      await reviewed(claim);
    });

  return {
    reviewing,
    comment,
    setComment,
    awardedPoints,
    setAwardedPoints,
    open,
    cancel: () => setReviewing(null),
    confirm,
  };
}

export type ClaimReview = ReturnType<typeof useClaimReview>;

/** Approves or rejects one pending claim; a rejection needs a comment the claimant will read. */
export function ClaimReviewDialog({
  review,
  reviewing: { claim, mode },
  busy,
}: {
  review: ClaimReview;
  reviewing: Reviewing;
  busy: boolean;
}) {
  const { comment, awardedPoints } = review;
  const onCancel = review.cancel;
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
          <PointsField
            label="核定加分（可修改）"
            value={awardedPoints}
            onInput={review.setAwardedPoints}
          />
          <TextField
            label="审核备注（选填，对方可见）"
            maxLength={200}
            value={comment}
            onInput={review.setComment}
          />
        </>
      ) : (
        <ReasonField
          label="请填写驳回意见（对方可见）："
          placeholder="如：证书图片模糊，请重新上传清晰版"
          value={comment}
          onInput={review.setComment}
        />
      )}
      <DialogActions
        cancelDisabled={busy}
        onCancel={onCancel}
        confirm={`确认${action}`}
        confirmDisabled={busy || (mode === 'reject' && trimText(comment) === '')}
        onConfirm={() => void review.confirm()}
      />
    </Modal>
  );
}
