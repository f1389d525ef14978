import {
  checked,
  isAssistantReply,
  isClubSettings,
  isDownloadLogPage,
  isGranuleSet,
  isInboxContents,
  isLoginResult,
  isMemberList,
  isMyProjectPage,
  isPendingProjectPage,
  isProjectPage,
  isRecipientList,
  isRuleList,
  isSentMessageList,
  isSubmissionPage,
  isUnlockRequestList,
  isUser,
} from './record-checks';
import { aProject, aUser } from '../test-support/records';

const rule = { id: 1, category: '学业学术', name: '国家级一等奖', points: 8, is_active: true };
const claim = {
  id: 1,
  user_id: 3,
  category: '学业学术',
  item_name: '国家级一等奖',
  status: 'pending',
  created_at: '2026-09-20T10:00:00+08:00',
  files: [{ id: 1, file_name: null }],
};

const request = {
  id: 1,
  project_id: 2,
  status: 'pending',
  reason: '参考',
  requester_username: 'lin',
  created_at: '2026-09-20T10:00:00+08:00',
};
const member = { id: 3, username: 'lin', student_id: null, is_admin: false, is_counselor: true };
const logEntry = { id: 1, file_name: null, created_at: '2026-09-20T10:00:00+08:00' };
const sent = { id: 1, title: '通知', body: '正文', recipient_id: null, created_at: 'x' };

describe('record checks', () => {
  it.each([
    ['a reply without references', isAssistantReply, { reply: '好' }, true],
    ['null references', isAssistantReply, { reply: '好', references: null }, true],
    [
      'a reference without reason',
      isAssistantReply,
      { reply: '好', references: [{ id: 1, title: 't' }] },
      false,
    ],
    ['a reply that is not text', isAssistantReply, { reply: 3 }, false],
    [
      'rules with null detail and extra fields',
      isRuleList,
      [{ ...rule, detail: null, x: 1 }],
      true,
    ],
    ['a rule with text points', isRuleList, [{ ...rule, points: '8' }], false],
    ['a rule without the active flag', isRuleList, [{ ...rule, is_active: undefined }], false],
    ['a page of claims', isSubmissionPage, { items: [claim], total: 1 }, true],
    ['a page without total', isSubmissionPage, { items: [claim] }, false],
    [
      'a claim without files',
      isSubmissionPage,
      { items: [{ ...claim, files: null }], total: 1 },
      false,
    ],
    [
      'a claim file with a text id',
      isSubmissionPage,
      { items: [{ ...claim, files: [{ id: '1' }] }], total: 1 },
      false,
    ],
    [
      'requests with a null title',
      isUnlockRequestList,
      [{ ...request, project_title: null }],
      true,
    ],
    ['a request with a text id', isUnlockRequestList, [{ ...request, project_id: '2' }], false],
    ['a request list that is an object', isUnlockRequestList, { items: [request] }, false],
    ['recipients without role flags', isRecipientList, [{ id: 3, username: 'lin' }], true],
    ['members without role flags', isMemberList, [{ id: 3, username: 'lin' }], false],
    ['members with their roles', isMemberList, [member], true],
    ['a member named by an object', isMemberList, [{ ...member, username: {} }], false],
    [
      'my uploads',
      isMyProjectPage,
      { items: [{ id: 1, title: 't', intro: null, status: 'pending', created_at: 'x' }], total: 1 },
      true,
    ],
    ['my uploads with items null', isMyProjectPage, { items: null, total: 0 }, false],
    [
      'pending works without status',
      isPendingProjectPage,
      { items: [{ id: 1, title: 't', owner_username: null }], total: 1 },
      true,
    ],
    [
      'a pending work with a null title',
      isPendingProjectPage,
      { items: [{ id: 1, title: null }], total: 1 },
      false,
    ],
    ['a log page', isDownloadLogPage, { items: [logEntry], total: 45 }, true],
    ['a log page with a negative total', isDownloadLogPage, { items: [], total: -1 }, false],
    ['sent notices', isSentMessageList, [sent, { ...sent, id: 2, recipient_id: 4 }], true],
    ['a sent notice to a text id', isSentMessageList, [{ ...sent, recipient_id: '4' }], false],
    ['a user', isUser, aUser(), true],
    ['a sign-in answer', isLoginResult, { token: 't', user: aUser() }, true],
    ['a sign-in answer with an empty token', isLoginResult, { token: '', user: aUser() }, false],
    [
      'settings without a logo',
      isClubSettings,
      { club_name: 'G', theme_color: '#0B57D0', welcome_text: '' },
      true,
    ],
    [
      'settings with a number as colour',
      isClubSettings,
      { club_name: 'G', theme_color: 5, welcome_text: '' },
      false,
    ],
    ['settings as a list', isClubSettings, [], false],
    ['a page of works', isProjectPage, { items: [aProject()], total: 1 }, true],
    ['a page with null items', isProjectPage, { items: null, total: 0 }, false],
    [
      'a work with a null title',
      isProjectPage,
      { items: [aProject({ title: null as unknown as string })], total: 1 },
      false,
    ],
    [
      'a work with text as tags',
      isProjectPage,
      { items: [aProject({ tags: 'abc' as unknown as [] })], total: 1 },
      false,
    ],
    [
      'granules without the unlock fields',
      isGranuleSet,
      { items: [{ id: 1, kind: 'code', title: 't' }] },
      true,
    ],
    ['granules as a list', isGranuleSet, [], false],
    ['an inbox', isInboxContents, { unread: 0, items: [] }, true],
    ['an inbox with a negative count', isInboxContents, { unread: -1, items: [] }, false],
  ])('%s', (_, guard, value, ok) => {
    expect((guard as (v: unknown) => boolean)(value)).toBe(ok);
  });

  it('checked hands the record on or fails with an error that is not an ApiError', () => {
    expect(checked(isRuleList, [rule])).toEqual([rule]);
    expect(() => checked(isRuleList, { items: [] })).toThrow(TypeError);
  });
});
