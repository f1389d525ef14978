import type { ComponentChildren } from 'preact';
import { formatDateTime, formatPoints } from '../../core/format';
import { CLAIM_STATUS_LABELS, statusBadge, type EvaluationSubmission } from '../../core/records';
import { ProofThumbnails } from './ProofThumbnails';

/** Who made a claim: the name, or "#" and the account id when the name is missing. */
export const requesterOf = (claim: EvaluationSubmission): string =>
  claim.requester_username || `#${claim.user_id}`;

/** One points claim, with its proof images and, in the review list, its requester and buttons. */
export function SubmissionCard({
  claim,
  showRequester,
  children,
}: {
  claim: EvaluationSubmission;
  showRequester: boolean;
  children?: ComponentChildren;
}) {
  const badge = statusBadge(CLAIM_STATUS_LABELS, claim.status);
  const studentId = claim.requester_student_id ? `（${claim.requester_student_id}）` : '';
  const approved = claim.status === 'approved';
  return (
    <article class="profile-item zc-item">
      <div class="profile-item-main">
        <span class="profile-item-title">
          <span class="zc-cat-badge">{claim.category}</span>
          {claim.item_name}
          {showRequester && (
            <span class="req-user">
              {' '}
              申报人：{requesterOf(claim)}
              {studentId}
            </span>
          )}
        </span>
        <span class={badge.className ? `status-badge ${badge.className}` : 'status-badge'}>
          {badge.text}
        </span>
      </div>
      <div class="profile-item-sub">
        申报分值：{formatPoints(claim.points_claimed)}
        {approved && ` · 核定加分：${formatPoints(claim.points_awarded)}`}
      </div>
      {claim.description && <div class="profile-item-sub">说明：{claim.description}</div>}
      {claim.status === 'rejected' && claim.review_comment && (
        <div class="profile-item-sub reject-reason">驳回意见：{claim.review_comment}</div>
      )}
      {approved && claim.review_comment && (
        <div class="profile-item-sub">审核备注：{claim.review_comment}</div>
      )}
      <ProofThumbnails claimId={claim.id} files={claim.files} />
      <div class="profile-item-time">
        提交于 {formatDateTime(claim.created_at)}
        {claim.reviewed_at && ` · 审核于 ${formatDateTime(claim.reviewed_at)}`}
      </div>
      {children}
    </article>
  );
}
