import { apiGet, apiPost } from '../api-client';
import { trimText } from '../format';
import type { InboxContents, InboxMessage, User } from '../records';
import { checked, isInboxContents, isRecipientList, isSentMessageList } from '../record-checks';
import { recordOf, statusOnly } from './answers';

export const listInbox = async () =>
  checked(isInboxContents, await recordOf(apiGet<InboxContents>('/api/messages')));

export const markMessageRead = (id: number) => statusOnly(apiPost(`/api/messages/${id}/read`));

/** Sends a notice to one member, or to all when `recipientId` is null; texts sent trimmed. */
export function sendMessage(
  recipientId: number | null,
  title: string,
  body: string,
): Promise<void> {
  return statusOnly(
    apiPost('/api/messages', {
      recipient_id: recipientId,
      title: trimText(title),
      body: trimText(body),
    }),
  );
}

export const listRecipients = async () =>
  checked(isRecipientList, await recordOf(apiGet<User[]>('/api/messages/recipients')));

export const listSentMessages = async () =>
  checked(isSentMessageList, await recordOf(apiGet<InboxMessage[]>('/api/messages/sent')));
