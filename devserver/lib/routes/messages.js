// Inbox, notices from administrators (to one member or to all) and read marks.
import { currentUser, requireAdmin } from '../auth/access.js';
import { HttpError, json } from '../http/reply.js';
import { checkBody, pathId } from '../http/validation.js';
import { byNewest, userById } from '../store/queries.js';
import { messageRecord, userRecord } from '../store/records.js';
import { takeId, nowIso } from '../store/state.js';

function addressedTo(message, user) {
  return message.recipient_id === null || message.recipient_id === user.id;
}

function listInbox(ctx) {
  const user = currentUser(ctx);
  const mine = ctx.state.messages.filter((m) => addressedTo(m, user)).sort(byNewest);
  return json({
    unread: mine.filter((m) => !m.read_by.has(user.id)).length,
    items: mine.map((m) => messageRecord(ctx.state, m, user)),
  });
}

function markRead(ctx) {
  const user = currentUser(ctx);
  const id = pathId(ctx.params);
  const message = ctx.state.messages.find((m) => m.id === id && addressedTo(m, user));
  if (!message) throw new HttpError(404, '消息不存在');
  message.read_by.add(user.id);
  return json({ ok: true });
}

async function sendMessage(ctx) {
  const sender = requireAdmin(ctx);
  const body = checkBody(await ctx.json(), {
    recipient_id: { type: 'integer', nullable: true },
    title: { type: 'string', required: true, trim: true, nonEmpty: true },
    body: { type: 'string', required: true, trim: true, nonEmpty: true },
  });
  const recipientId = body.recipient_id ?? null;
  if (recipientId !== null && !userById(ctx.state, recipientId))
    throw new HttpError(404, '收件人不存在');
  const message = {
    id: takeId(ctx.state, 'messages'),
    sender_id: sender.id,
    recipient_id: recipientId,
    title: body.title,
    body: body.body,
    created_at: nowIso(),
    read_by: new Set(),
  };
  ctx.state.messages.push(message);
  return json(messageRecord(ctx.state, message, null), 201);
}

// The sender is never offered as a recipient of their own notice.
function listRecipients(ctx) {
  const sender = requireAdmin(ctx);
  return json(ctx.state.users.filter((u) => u.id !== sender.id).map(userRecord));
}

function listSent(ctx) {
  const sender = requireAdmin(ctx);
  const sent = ctx.state.messages.filter((m) => m.sender_id === sender.id).sort(byNewest);
  return json(sent.map((m) => messageRecord(ctx.state, m, null)));
}

export const messageRoutes = [
  ['GET', '/api/messages', listInbox],
  ['POST', '/api/messages', sendMessage],
  ['GET', '/api/messages/recipients', listRecipients],
  ['GET', '/api/messages/sent', listSent],
  ['POST', '/api/messages/:id/read', markRead],
];
