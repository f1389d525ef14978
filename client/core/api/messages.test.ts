// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import {
  listInbox,
  listRecipients,
  listSentMessages,
  markMessageRead,
  sendMessage,
} from './messages';

describe('message calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/messages', () => listInbox()],
    ['POST /api/messages/5/read', () => markMessageRead(5)],
    [
      'POST /api/messages',
      () => sendMessage(null, ' 停电通知 ', '\n周五停电\u3000'),
      { recipient_id: null, title: '停电通知', body: '周五停电' },
    ],
    [
      'POST /api/messages',
      () => sendMessage(3, '通知', '内容'),
      { recipient_id: 3, title: '通知', body: '内容' },
    ],
    ['GET /api/messages/recipients', () => listRecipients()],
    ['GET /api/messages/sent', () => listSentMessages()],
  ]);
});
