// Test-mode controls under /__test__/: faults, state reset, quick tokens and the request journal.
import { HttpError, json, noContent } from '../http/reply.js';
import { checkBody } from '../http/validation.js';
import { userRecord } from '../store/records.js';

async function addFault(ctx) {
  return json(ctx.testing.faults.add(await ctx.json()), 201);
}

function listFaults(ctx) {
  return json(ctx.testing.faults.list());
}

function clearFaults(ctx) {
  ctx.testing.faults.clear();
  return noContent();
}

function reset(ctx) {
  ctx.testing.reset();
  return noContent();
}

// A token for any user without the cost of a password check.
async function token(ctx) {
  const { username } = checkBody(await ctx.json(), {
    username: { type: 'string', required: true },
  });
  const user = ctx.state.users.find((u) => u.username === username);
  if (!user) throw new HttpError(404, '用户不存在');
  return json({ token: ctx.sessions.issue(user.id), user: userRecord(user) });
}

function listRequests(ctx) {
  return json(ctx.testing.journal.list(ctx.query.get('path')));
}

function clearRequests(ctx) {
  ctx.testing.journal.clear();
  return noContent();
}

export const testRoutes = [
  ['POST', '/__test__/faults', addFault],
  ['GET', '/__test__/faults', listFaults],
  ['DELETE', '/__test__/faults', clearFaults],
  ['POST', '/__test__/reset', reset],
  ['POST', '/__test__/token', token],
  ['GET', '/__test__/requests', listRequests],
  ['DELETE', '/__test__/requests', clearRequests],
];
