// Unlock requests: a member asks to read a work's granules, an administrator decides.
import { currentUser, requireAdmin } from '../auth/access.js';
import { HttpError, json } from '../http/reply.js';
import { checkBody, pathId } from '../http/validation.js';
import { byNewest, isUnlocked, visibleProject } from '../store/queries.js';
import { unlockRequestRecord } from '../store/records.js';
import { notify } from '../store/notices.js';
import { takeId, nowIso } from '../store/state.js';
import { checkReviewStatus, readDecision } from './review.js';

async function requestUnlock(ctx) {
  const user = currentUser(ctx);
  const project = visibleProject(ctx.state, user, pathId(ctx.params));
  const { reason } = checkBody(await ctx.json(), {
    reason: { type: 'string', required: true, trim: true, nonEmpty: true },
  });
  if (project.status !== 'approved') throw new HttpError(400, '作品尚未上架，不能申请解锁');
  if (isUnlocked(ctx.state, user, project))
    throw new HttpError(409, '你已解锁该作品，无需再次申请');
  const pending = ctx.state.unlockRequests.some(
    (r) => r.project_id === project.id && r.user_id === user.id && r.status === 'pending',
  );
  if (pending) throw new HttpError(409, '已有审批中的申请，请耐心等待管理员审核');
  const request = {
    id: takeId(ctx.state, 'unlockRequests'),
    project_id: project.id,
    user_id: user.id,
    reason,
    status: 'pending',
    review_reason: null,
    reviewer_id: null,
    created_at: nowIso(),
    reviewed_at: null,
  };
  ctx.state.unlockRequests.push(request);
  return json(unlockRequestRecord(ctx.state, request), 201);
}

// Without a status: the caller's own requests. With one: administrators get the whole queue of
// that status, members their own requests of it.
function listRequests(ctx) {
  const user = currentUser(ctx);
  const status = ctx.query.get('status');
  if (status !== null) checkReviewStatus(status);
  const everyone = status !== null && user.is_admin;
  const found = ctx.state.unlockRequests
    .filter((r) => (everyone || r.user_id === user.id) && (status === null || r.status === status))
    .sort(byNewest);
  return json(found.map((r) => unlockRequestRecord(ctx.state, r)));
}

async function reviewRequest(ctx) {
  const admin = requireAdmin(ctx);
  const id = pathId(ctx.params);
  const { status, reason } = await readDecision(ctx);
  const request = ctx.state.unlockRequests.find((r) => r.id === id);
  if (!request) throw new HttpError(404, '申请不存在');
  if (request.status !== 'pending') throw new HttpError(409, '该申请已处理');
  if (status === 'reject' && !reason) throw new HttpError(400, '请填写拒绝原因');
  request.status = status === 'approve' ? 'approved' : 'rejected';
  request.review_reason = status === 'approve' ? null : reason;
  request.reviewer_id = admin.id;
  request.reviewed_at = nowIso();
  const project = ctx.state.projects.find((p) => p.id === request.project_id);
  const title = project?.title ?? `项目 #${request.project_id}`;
  notify(
    ctx.state,
    request.user_id,
    status === 'approve' ? '解锁申请已通过' : '解锁申请被拒绝',
    status === 'approve'
      ? `你对「${title}」的解锁申请已通过，现在可以查看知识颗粒并下载附件。`
      : `你对「${title}」的解锁申请被拒绝，原因：${reason}`,
  );
  return json(unlockRequestRecord(ctx.state, request));
}

export const unlockRoutes = [
  ['POST', '/api/projects/:id/unlock', requestUnlock],
  ['GET', '/api/unlock-requests', listRequests],
  ['POST', '/api/unlock-requests/:id/review', reviewRequest],
];
