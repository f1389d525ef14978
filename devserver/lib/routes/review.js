// What the review queues share: the status a list is filtered by and the reviewer's decision.
import { checkBody, invalid, issue } from '../http/validation.js';

const REVIEW_STATUSES = ['pending', 'approved', 'rejected'];

export function checkReviewStatus(status) {
  if (!REVIEW_STATUSES.includes(status)) {
    throw invalid([
      issue('enum', ['query', 'status'], '应为 pending、approved 或 rejected', status),
    ]);
  }
}

// An approval, or a rejection whose reason the caller requires.
export async function readDecision(ctx) {
  return checkBody(await ctx.json(), {
    status: { type: 'string', required: true, oneOf: ['approve', 'reject'] },
    reason: { type: 'string', nullable: true, trim: true },
  });
}
