// Sign-in, registration with an invitation code, and the signed-in user's record.
import { verifyPassword, hashPassword } from '../auth/passwords.js';
import { currentUser } from '../auth/access.js';
import { HttpError, json } from '../http/reply.js';
import { checkBody } from '../http/validation.js';
import { userRecord } from '../store/records.js';
import { takeId, nowIso } from '../store/state.js';

const MIN_PASSWORD_LENGTH = 6;

async function login(ctx) {
  const { username, password } = checkBody(await ctx.json(), {
    username: { type: 'string', required: true, trim: true },
    password: { type: 'string', required: true },
  });
  const user = ctx.state.users.find((u) => u.username === username);
  if (!user || !(await verifyPassword(password, user.password_hash))) {
    throw new HttpError(401, '用户名或密码错误');
  }
  return json({ token: ctx.sessions.issue(user.id), token_type: 'bearer', user: userRecord(user) });
}

function usableInvite(state, code) {
  const invite = state.inviteCodes.find((c) => c.code === code);
  if (!invite) return null;
  if (invite.expires_at && Date.parse(invite.expires_at) < Date.now()) return null;
  if (invite.max_uses !== null && invite.used >= invite.max_uses) return null;
  return invite;
}

async function register(ctx) {
  const body = checkBody(await ctx.json(), {
    username: { type: 'string', required: true, trim: true, nonEmpty: true },
    password: { type: 'string', required: true },
    student_id: { type: 'string', nullable: true, trim: true },
    invite_code: { type: 'string', required: true, trim: true, nonEmpty: true },
  });
  const nameLength = Array.from(body.username).length;
  if (nameLength < 2 || nameLength > 32) throw new HttpError(400, '用户名需为 2–32 个字符');
  if (body.password.length < MIN_PASSWORD_LENGTH)
    throw new HttpError(400, `密码至少 ${MIN_PASSWORD_LENGTH} 位`);
  const invite = usableInvite(ctx.state, body.invite_code);
  if (!invite) throw new HttpError(400, '邀请码无效或已过期');
  if (ctx.state.users.some((u) => u.username === body.username))
    throw new HttpError(409, '用户名已被占用');
  const passwordHash = await hashPassword(body.password);
  // Checked again after the hash: another registration may have taken the name meanwhile.
  if (ctx.state.users.some((u) => u.username === body.username))
    throw new HttpError(409, '用户名已被占用');
  invite.used += 1;
  const user = {
    id: takeId(ctx.state, 'users'),
    username: body.username,
    student_id: body.student_id ? body.student_id : null,
    password_hash: passwordHash,
    is_admin: false,
    is_counselor: false,
    created_at: nowIso(),
  };
  ctx.state.users.push(user);
  return json(userRecord(user), 201);
}

function me(ctx) {
  return json(userRecord(currentUser(ctx)));
}

export const accountRoutes = [
  ['POST', '/api/auth/login', login],
  ['POST', '/api/auth/register', register],
  ['GET', '/api/me', me],
];
