import { checked, isAssistantReply, isRuleList, isSubmissionPage } from './record-checks';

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
  ])('%s', (_, guard, value, ok) => {
    expect((guard as (v: unknown) => boolean)(value)).toBe(ok);
  });

  it('checked hands the record on or fails with an error that is not an ApiError', () => {
    expect(checked(isRuleList, [rule])).toEqual([rule]);
    expect(() => checked(isRuleList, { items: [] })).toThrow(TypeError);
  });
});
