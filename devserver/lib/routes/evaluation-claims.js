// Points claims with proof images: members submit, counsellors and administrators review.
import { currentUser, requireReviewer } from '../auth/access.js';
import { HttpError, bytes, json } from '../http/reply.js';
import { checkBody, invalid, issue, pathId, queryInt } from '../http/validation.js';
import { pageOf } from '../http/paging.js';
import { bareFileName, formView } from '../http/multipart.js';
import { contentDisposition } from '../http/content-disposition.js';
import { extensionOf, mediaTypeOf } from '../http/media-types.js';
import { byNewest } from '../store/queries.js';
import { claimRecord } from '../store/records.js';
import { notify } from '../store/notices.js';
import { takeId, nowIso } from '../store/state.js';
import { checkReviewStatus } from './review.js';

const PAGE_SIZE = 20;
const PROOF_EXTENSIONS = ['png', 'jpg', 'jpeg', 'webp', 'bmp', 'gif'];
const PROOF_MAX_COUNT = 6;
const PROOF_MAX_BYTES = 10 * 1024 * 1024;

function readPoints(form, problems) {
  const raw = form.text('points_claimed')?.trim();
  if (!raw) return null;
  const points = Number(raw);
  if (!Number.isFinite(points) || points < 0) {
    problems.push(issue('float_parsing', ['body', 'points_claimed'], '申报分值应为非负数字', raw));
    return null;
  }
  return points;
}

function readRule(ctx, form, problems) {
  const raw = form.text('rule_id')?.trim();
  if (!raw) {
    problems.push(issue('missing', ['body', 'rule_id'], '请选择对应的综测细则条目'));
    return null;
  }
  if (!/^\d+$/.test(raw)) {
    problems.push(issue('int_parsing', ['body', 'rule_id'], '应为整数', raw));
    return null;
  }
  return ctx.state.rules.find((r) => r.id === Number(raw)) ?? null;
}

function checkProofs(files) {
  if (files.length === 0) throw new HttpError(400, '请至少上传 1 张证明材料图片');
  if (files.length > PROOF_MAX_COUNT)
    throw new HttpError(400, `证明材料至多 ${PROOF_MAX_COUNT} 张`);
  for (const file of files) {
    const name = bareFileName(file.filename);
    if (!PROOF_EXTENSIONS.includes(extensionOf(name))) {
      throw new HttpError(400, `${name}（仅支持 png/jpg/jpeg/webp/bmp/gif）`);
    }
    if (file.data.length > PROOF_MAX_BYTES) throw new HttpError(413, `${name} 超过 10 MB`);
  }
}

async function submitClaim(ctx) {
  const user = currentUser(ctx);
  const form = formView(await ctx.form());
  const problems = [];
  const rule = readRule(ctx, form, problems);
  const pointsClaimed = readPoints(form, problems);
  if (problems.length) throw invalid(problems);
  if (!rule) throw new HttpError(404, '细则不存在');
  if (!rule.is_active) throw new HttpError(400, '该细则已停用，不能再申报');
  const files = form.files('files');
  checkProofs(files);
  const claim = {
    id: takeId(ctx.state, 'claims'),
    user_id: user.id,
    rule_id: rule.id,
    category: rule.category,
    item_name: rule.name,
    status: 'pending',
    points_claimed: pointsClaimed,
    points_awarded: null,
    description: form.text('description')?.trim() || null,
    review_comment: null,
    reviewer_id: null,
    created_at: nowIso(),
    reviewed_at: null,
    files: files.map((f) => ({
      id: takeId(ctx.state, 'claimFiles'),
      file_name: bareFileName(f.filename),
      data: Buffer.from(f.data),
    })),
  };
  ctx.state.claims.push(claim);
  return json(claimRecord(ctx.state, claim), 201);
}

function listMine(ctx) {
  const user = currentUser(ctx);
  const mine = ctx.state.claims.filter((c) => c.user_id === user.id).sort(byNewest);
  return json({ items: mine.map((c) => claimRecord(ctx.state, c)), total: mine.length });
}

function listForReview(ctx) {
  requireReviewer(ctx);
  const status = ctx.query.get('status');
  if (status) checkReviewStatus(status);
  const page = queryInt(ctx.query, 'page', { fallback: 1, min: 1 });
  const found = ctx.state.claims.filter((c) => !status || c.status === status).sort(byNewest);
  return json(pageOf(found, page, PAGE_SIZE, (c) => claimRecord(ctx.state, c)));
}

async function reviewClaim(ctx) {
  const reviewer = requireReviewer(ctx);
  const id = pathId(ctx.params);
  const body = checkBody(await ctx.json(), {
    status: { type: 'string', required: true, oneOf: ['approve', 'reject'] },
    comment: { type: 'string', nullable: true, trim: true },
    points_awarded: { type: 'number', nullable: true, min: 0 },
  });
  const claim = ctx.state.claims.find((c) => c.id === id);
  if (!claim) throw new HttpError(404, '申报不存在');
  if (claim.status !== 'pending') throw new HttpError(409, '该申报已审核');
  const comment = body.comment ? body.comment : null;
  if (body.status === 'reject' && !comment) throw new HttpError(400, '请填写驳回意见');
  // An approval without a number grants the rule's base points.
  const basePoints = ctx.state.rules.find((r) => r.id === claim.rule_id)?.points ?? null;
  claim.status = body.status === 'approve' ? 'approved' : 'rejected';
  claim.points_awarded = body.status === 'approve' ? (body.points_awarded ?? basePoints) : null;
  claim.review_comment = comment;
  claim.reviewer_id = reviewer.id;
  claim.reviewed_at = nowIso();
  notify(
    ctx.state,
    claim.user_id,
    body.status === 'approve' ? '综测申报已通过' : '综测申报被驳回',
    body.status === 'approve'
      ? `你申报的「${claim.item_name}」已通过，核定 ${claim.points_awarded} 分。`
      : `你申报的「${claim.item_name}」被驳回，意见：${comment}`,
  );
  return json(claimRecord(ctx.state, claim));
}

// Proof images are seen by the claimant and by reviewers only.
function fetchClaimFile(ctx) {
  const user = currentUser(ctx);
  const claimId = pathId(ctx.params);
  const fileId = pathId(ctx.params, 'file_id');
  const claim = ctx.state.claims.find((c) => c.id === claimId);
  const allowed = claim && (claim.user_id === user.id || user.is_admin || user.is_counselor);
  const file = allowed ? claim.files.find((f) => f.id === fileId) : undefined;
  if (!file) throw new HttpError(404, '证明材料不存在');
  return bytes(file.data, {
    'Content-Type': mediaTypeOf(file.file_name),
    'Content-Disposition': contentDisposition(file.file_name, 'inline'),
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-store',
  });
}

export const claimRoutes = [
  ['POST', '/api/zongce/submissions', submitClaim],
  ['GET', '/api/zongce/submissions', listForReview],
  ['GET', '/api/zongce/submissions/mine', listMine],
  ['POST', '/api/zongce/submissions/:id/review', reviewClaim],
  ['GET', '/api/zongce/submissions/:id/files/:file_id', fetchClaimFile],
];
