// Who is asking, and may they: every right is decided here, never by the client's flags.
import { HttpError } from '../http/reply.js';
import { userById } from '../store/queries.js';

const SIGN_IN_REQUIRED = '未登录或登录已过期，请重新登录';

function bearerToken(req) {
  const match = /^Bearer\s+(\S+)\s*$/i.exec(req.headers.authorization ?? '');
  return match ? match[1] : null;
}

export function currentUser(ctx) {
  const token = bearerToken(ctx.req);
  const userId = token ? ctx.sessions.userIdOf(token) : undefined;
  const user = userId === undefined ? null : userById(ctx.state, userId);
  if (!user) throw new HttpError(401, SIGN_IN_REQUIRED, { 'WWW-Authenticate': 'Bearer' });
  return user;
}

export function requireAdmin(ctx) {
  const user = currentUser(ctx);
  if (!user.is_admin) throw new HttpError(403, '需要管理员权限');
  return user;
}

export function requireReviewer(ctx) {
  const user = currentUser(ctx);
  if (!user.is_admin && !user.is_counselor) throw new HttpError(403, '需要辅导员或管理员权限');
  return user;
}
