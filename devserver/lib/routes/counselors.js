// Administrators appoint and dismiss counsellors; administrators themselves keep their role.
import { requireAdmin } from '../auth/access.js';
import { HttpError, json } from '../http/reply.js';
import { checkBody } from '../http/validation.js';
import { userById } from '../store/queries.js';
import { userRecord } from '../store/records.js';

function listCounselors(ctx) {
  requireAdmin(ctx);
  return json(ctx.state.users.map(userRecord));
}

async function setCounselor(ctx) {
  requireAdmin(ctx);
  const body = checkBody(await ctx.json(), {
    user_id: { type: 'integer', required: true },
    is_counselor: { type: 'boolean', required: true },
  });
  const user = userById(ctx.state, body.user_id);
  if (!user) throw new HttpError(404, '用户不存在');
  if (user.is_admin) throw new HttpError(400, '管理员无需设置辅导员身份');
  user.is_counselor = body.is_counselor;
  return json(userRecord(user));
}

export const counselorRoutes = [
  ['GET', '/api/zongce/counselors', listCounselors],
  ['POST', '/api/zongce/counselors', setCounselor],
];
