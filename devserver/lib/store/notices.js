// System notices (sender none) that tell a member how a review of theirs ended.
import { takeId, nowIso } from './state.js';

export function notify(state, recipientId, title, body) {
  state.messages.push({
    id: takeId(state, 'messages'),
    sender_id: null,
    recipient_id: recipientId,
    title,
    body,
    created_at: nowIso(),
    read_by: new Set(),
  });
}
