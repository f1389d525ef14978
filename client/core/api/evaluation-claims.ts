import { apiGet, apiPost, authorisedDownload } from '../api-client';
import { decimalText, trimText } from '../format';
import type { ClaimDraft, EvaluationSubmission, PagedList, ReviewVerb } from '../records';
import { checked, isSubmissionPage } from '../record-checks';
import { recordOf, statusOnly } from './answers';

/** The multipart body of a points claim: parts in a fixed order, missing ones left out. */
export function claimDraftForm(draft: ClaimDraft): FormData {
  const form = new FormData();
  if (draft.rule_id !== null) form.append('rule_id', String(draft.rule_id));
  if (draft.description !== '') form.append('description', draft.description);
  if (draft.points_claimed !== null && Number.isFinite(draft.points_claimed)) {
    form.append('points_claimed', decimalText(draft.points_claimed));
  }
  for (const file of draft.files) form.append('files', file, file.name);
  return form;
}

export const submitClaim = (draft: ClaimDraft) =>
  statusOnly(apiPost('/api/zongce/submissions', claimDraftForm(draft)));

export const listMyClaims = async () =>
  checked(
    isSubmissionPage,
    await recordOf(apiGet<PagedList<EvaluationSubmission>>('/api/zongce/submissions/mine')),
  );

/** The form-urlencoded query of the claims list, without "?": `status` when given, then `page`. */
export function claimsQueryString(status: string | undefined, page: number): string {
  const params = new URLSearchParams();
  if (status) params.append('status', status);
  params.append('page', String(page));
  return params.toString();
}

/** The server's page size of the claims to review. */
export const CLAIMS_PAGE_SIZE = 20;

/** Claims to review, filtered by status (all when none); the server pages by `CLAIMS_PAGE_SIZE`. */
export const listClaims = async (status?: string, page = 1) =>
  checked(
    isSubmissionPage,
    await recordOf(
      apiGet<PagedList<EvaluationSubmission>>(
        `/api/zongce/submissions?${claimsQueryString(status, page)}`,
      ),
    ),
  );

/**
 * Approves or rejects a claim. `comment` is sent trimmed, null when empty; `pointsAwarded` is the
 * number entered for `approve` (null when left empty) and always null for `reject`.
 */
export function reviewClaim(
  id: number,
  verb: ReviewVerb,
  comment: string,
  pointsAwarded: number | null,
): Promise<void> {
  return statusOnly(
    apiPost(`/api/zongce/submissions/${id}/review`, {
      status: verb,
      comment: trimText(comment) || null,
      points_awarded: verb === 'approve' ? pointsAwarded : null,
    }),
  );
}

/** A claim's proof image; only the bytes are used. */
export async function fetchClaimFile(
  claimId: number,
  fileId: number,
): Promise<Uint8Array<ArrayBuffer>> {
  const file = await authorisedDownload(`/api/zongce/submissions/${claimId}/files/${fileId}`);
  return file.bytes;
}
