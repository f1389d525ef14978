// Every record check against any JSON value: it answers yes or no and never throws, and it says
// yes exactly when the value has every field the views read, of the type they read it as. The
// shapes below are written from the record types, independently of the checks.
import fc from 'fast-check';
import * as checks from './record-checks';

type Field =
  | 'id'
  | 'count'
  | 'number'
  | 'text'
  | 'token'
  | 'flag'
  | { optional: Field }
  | { list: Field }
  | { [name: string]: Field };

const opt = (field: Field): Field => ({ optional: field });
const list = (field: Field): Field => ({ list: field });
const page = (item: Field): Field => ({ items: list(item), total: 'count' });

const isWrapper = (field: Field, key: string): boolean =>
  typeof field === 'object' && Object.keys(field).length === 1 && key in field;

const user = {
  id: 'id',
  username: 'text',
  student_id: opt('text'),
  is_admin: 'flag',
  is_counselor: 'flag',
} as const;
const project: Field = {
  id: 'id',
  title: 'text',
  track: opt('text'),
  tech_category: opt('text'),
  award_level: opt('text'),
  year: opt('number'),
  intro: opt('text'),
  owner_username: opt('text'),
  tags: list({ id: 'id', name: 'text' }),
  status: 'text',
  created_at: 'text',
};
const rule: Field = {
  id: 'id',
  category: 'text',
  name: 'text',
  detail: opt('text'),
  note: opt('text'),
  points: 'number',
  is_active: 'flag',
};
const submission: Field = {
  id: 'id',
  user_id: 'id',
  requester_username: opt('text'),
  requester_student_id: opt('text'),
  category: 'text',
  item_name: 'text',
  status: 'text',
  points_claimed: opt('number'),
  points_awarded: opt('number'),
  description: opt('text'),
  review_comment: opt('text'),
  created_at: 'text',
  reviewed_at: opt('text'),
  files: list({ id: 'id', file_name: opt('text') }),
};

const SHAPES: [string, (value: unknown) => boolean, Field][] = [
  [
    'isAssistantReply',
    checks.isAssistantReply,
    {
      reply: 'text',
      references: opt(list({ id: 'id', title: 'text', award_level: opt('text'), reason: 'text' })),
    },
  ],
  ['isEvaluationRule', checks.isEvaluationRule, rule],
  ['isRuleList', checks.isRuleList, list(rule)],
  ['isEvaluationSubmission', checks.isEvaluationSubmission, submission],
  ['isSubmissionPage', checks.isSubmissionPage, page(submission)],
  [
    'isRecipientList',
    checks.isRecipientList,
    list({ id: 'id', username: 'text', student_id: opt('text') }),
  ],
  ['isUser', checks.isUser, user],
  ['isMemberList', checks.isMemberList, list(user)],
  ['isLoginResult', checks.isLoginResult, { token: 'token', user }],
  [
    'isClubSettings',
    checks.isClubSettings,
    {
      club_name: 'text',
      theme_color: 'text',
      welcome_text: 'text',
      logo_url: opt('text'),
      logo_updated_at: opt('text'),
    },
  ],
  ['isProject', checks.isProject, project],
  ['isProjectList', checks.isProjectList, list(project)],
  ['isProjectPage', checks.isProjectPage, page(project)],
  [
    'isGranuleSet',
    checks.isGranuleSet,
    {
      items: list({
        id: 'id',
        kind: 'text',
        title: 'text',
        note_text: opt('text'),
        file_name: opt('text'),
        file_size: opt('number'),
      }),
      unlocked: opt('flag'),
      unlock_status: opt('text'),
    },
  ],
  [
    'isInboxContents',
    checks.isInboxContents,
    {
      unread: 'count',
      items: list({
        id: 'id',
        title: 'text',
        body: 'text',
        is_read: 'flag',
        sender_username: opt('text'),
        recipient_id: opt('id'),
        created_at: 'text',
      }),
    },
  ],
  [
    'isUnlockRequestList',
    checks.isUnlockRequestList,
    list({
      id: 'id',
      project_id: 'id',
      project_title: opt('text'),
      status: 'text',
      reason: opt('text'),
      review_reason: opt('text'),
      requester_username: opt('text'),
      created_at: 'text',
    }),
  ],
  [
    'isMyProjectPage',
    checks.isMyProjectPage,
    page({ id: 'id', title: 'text', intro: opt('text'), status: 'text', created_at: 'text' }),
  ],
  [
    'isPendingProjectPage',
    checks.isPendingProjectPage,
    page({ id: 'id', title: 'text', intro: opt('text'), owner_username: opt('text') }),
  ],
  [
    'isDownloadLogPage',
    checks.isDownloadLogPage,
    page({
      id: 'id',
      file_name: opt('text'),
      granule_title: opt('text'),
      project_title: opt('text'),
      username: opt('text'),
      created_at: 'text',
    }),
  ],
  [
    'isSentMessageList',
    checks.isSentMessageList,
    list({ id: 'id', title: 'text', body: 'text', recipient_id: opt('id'), created_at: 'text' }),
  ],
];

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** Whether a value has the shape: the reference the checks are held to. */
function conforms(field: Field, value: unknown): boolean {
  switch (field) {
    case 'id':
      return typeof value === 'number' && Number.isSafeInteger(value);
    case 'count':
      return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0;
    case 'number':
      return typeof value === 'number' && Number.isFinite(value);
    case 'text':
      return typeof value === 'string';
    case 'token':
      return typeof value === 'string' && value !== '';
    case 'flag':
      return typeof value === 'boolean';
  }
  if (isWrapper(field, 'optional')) {
    const inner = (field as { optional: Field }).optional;
    return value === null || value === undefined || conforms(inner, value);
  }
  if (isWrapper(field, 'list')) {
    const inner = (field as { list: Field }).list;
    return Array.isArray(value) && value.every((item) => conforms(inner, item));
  }
  return (
    isPlainObject(value) &&
    Object.entries(field as Record<string, Field>).every(([name, member]) =>
      conforms(member, value[name]),
    )
  );
}

const SPECIAL_NUMBERS = fc.constantFrom(
  -1,
  0.5,
  Number.MAX_SAFE_INTEGER + 1,
  Number.NaN,
  Number.POSITIVE_INFINITY,
);

/**
 * Values of the shape; when `noisy`, any member may now and then be dropped or replaced by any
 * JSON value or a number the checks must refuse.
 */
function shaped(field: Field, noisy: boolean, depth = 0): fc.Arbitrary<unknown> {
  const good = exact(field, noisy, depth);
  if (!noisy) return good;
  return fc.oneof(
    { arbitrary: good, weight: 12 },
    { arbitrary: fc.jsonValue({ maxDepth: 2 }), weight: 1 },
    { arbitrary: fc.constantFrom(undefined, null, '', '1'), weight: 1 },
    { arbitrary: SPECIAL_NUMBERS, weight: 1 },
  );
}

function exact(field: Field, noisy: boolean, depth: number): fc.Arbitrary<unknown> {
  switch (field) {
    case 'id':
      return fc.integer({ min: -10, max: 1_000_000 });
    case 'count':
      return fc.nat();
    case 'number':
      return fc.double({ noNaN: true, noDefaultInfinity: true });
    case 'text':
      return fc.string();
    case 'token':
      return fc.string({ minLength: 1 });
    case 'flag':
      return fc.boolean();
  }
  if (isWrapper(field, 'optional')) {
    const inner = (field as { optional: Field }).optional;
    return fc.oneof(fc.constantFrom(undefined, null), shaped(inner, noisy, depth));
  }
  if (isWrapper(field, 'list')) {
    const inner = (field as { list: Field }).list;
    return fc.array(shaped(inner, noisy, depth + 1), { maxLength: depth > 1 ? 1 : 3 });
  }
  const members = Object.entries(field as Record<string, Field>).map(
    ([name, member]) => [name, shaped(member, noisy, depth + 1)] as const,
  );
  return fc
    .record(Object.fromEntries(members))
    .map((record) => ({ ...record, unread_by_views: 1 }));
}

describe.each(SHAPES)('%s', (_, guard, shape) => {
  it('answers any JSON value without throwing', () => {
    fc.assert(
      fc.property(fc.jsonValue(), (value) => {
        expect(guard(value)).toBe(conforms(shape, value));
      }),
    );
  });

  it('accepts every value of the shape, extra members and all', () => {
    fc.assert(
      fc.property(shaped(shape, false), (value) => {
        expect(guard(value)).toBe(true);
      }),
      { numRuns: 100 },
    );
  });

  it('accepts exactly the values that have every field the views read', () => {
    fc.assert(
      fc.property(shaped(shape, true), (value) => {
        expect(guard(value)).toBe(conforms(shape, value));
      }),
      { numRuns: 300 },
    );
  });

  it('checked hands an accepted value on unchanged and rejects the rest with a TypeError', () => {
    fc.assert(
      fc.property(shaped(shape, true), (value) => {
        if (conforms(shape, value)) expect(checks.checked(guard as never, value)).toBe(value);
        else expect(() => checks.checked(guard as never, value)).toThrow(TypeError);
      }),
      { numRuns: 100 },
    );
  });
});
