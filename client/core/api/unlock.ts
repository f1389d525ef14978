import { apiGet, apiPost } from '../api-client';
import { trimText } from '../format';
import type { ReviewVerb, UnlockRequest } from '../records';
import { checked, isUnlockRequestList } from '../record-checks';
import { recordOf, statusOnly } from './answers';

/** Asks for a work's granules to be unlocked; `reason` sent trimmed. */
export function requestUnlock(projectId: number, reason: string): Promise<void> {
  return statusOnly(apiPost(`/api/projects/${projectId}/unlock`, { reason: trimText(reason) }));
}

/** Without a status: the signed-in member's own requests; with `pending`: the review queue. */
export async function listUnlockRequests(status?: string): Promise<UnlockRequest[]> {
  const path = status
    ? `/api/unlock-requests?status=${encodeURIComponent(status)}`
    : '/api/unlock-requests';
  return checked(isUnlockRequestList, await recordOf(apiGet<UnlockRequest[]>(path)));
}

/** Approves or rejects an unlock request; the reason is sent trimmed, and empty for `approve`. */
export function reviewUnlockRequest(id: number, verb: ReviewVerb, reason = ''): Promise<void> {
  return statusOnly(
    apiPost(`/api/unlock-requests/${id}/review`, {
      status: verb,
      reason: verb === 'approve' ? '' : trimText(reason),
    }),
  );
}
