// Shape checks for the records the views read, at the point they enter the client: a record of
// the wrong shape fails its call like an unreadable answer, so a view shows its failure text with
// "重试" instead of breaking while drawing or waiting for good. Only the fields the views read are
// checked.

import type {
  AssistantReference,
  AssistantReply,
  ClaimFile,
  ClubSettings,
  DownloadLogEntry,
  EvaluationRule,
  EvaluationSubmission,
  Granule,
  GranuleSet,
  InboxContents,
  InboxMessage,
  LoginResult,
  PagedList,
  Project,
  Tag,
  UnlockRequest,
  User,
} from './records';

type Guard<T> = (value: unknown) => value is T;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === 'string';
const isId = (value: unknown): value is number => Number.isSafeInteger(value);
const isNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value);
/** Null and an absent member alike mean no value. */
const optional =
  <T>(guard: Guard<T>) =>
  (value: unknown): value is T | null | undefined =>
    value === null || value === undefined || guard(value);
const listOf =
  <T>(guard: Guard<T>) =>
  (value: unknown): value is T[] =>
    Array.isArray(value) && value.every(guard);

function hasFields(value: unknown, fields: Record<string, (member: unknown) => boolean>): boolean {
  return isObject(value) && Object.entries(fields).every(([name, guard]) => guard(value[name]));
}

const isFlag = (value: unknown): value is boolean => typeof value === 'boolean';
const isCount = (value: unknown): value is number => isId(value) && (value as number) >= 0;

const pageOf =
  <T>(guard: Guard<T>) =>
  (value: unknown): value is PagedList<T> =>
    hasFields(value, { items: listOf(guard), total: isCount });

const isReference = (value: unknown): value is AssistantReference =>
  hasFields(value, { id: isId, title: isText, award_level: optional(isText), reason: isText });

export const isAssistantReply = (value: unknown): value is AssistantReply =>
  hasFields(value, { reply: isText, references: optional(listOf(isReference)) });

export const isEvaluationRule = (value: unknown): value is EvaluationRule =>
  hasFields(value, {
    id: isId,
    category: isText,
    name: isText,
    detail: optional(isText),
    note: optional(isText),
    points: isNumber,
    is_active: isFlag,
  });

const isClaimFile = (value: unknown): value is ClaimFile =>
  hasFields(value, { id: isId, file_name: optional(isText) });

export const isEvaluationSubmission = (value: unknown): value is EvaluationSubmission =>
  hasFields(value, {
    id: isId,
    user_id: isId,
    requester_username: optional(isText),
    requester_student_id: optional(isText),
    category: isText,
    item_name: isText,
    status: isText,
    points_claimed: optional(isNumber),
    points_awarded: optional(isNumber),
    description: optional(isText),
    review_comment: optional(isText),
    created_at: isText,
    reviewed_at: optional(isText),
    files: listOf(isClaimFile),
  });

export const isRuleList = listOf(isEvaluationRule);

export const isSubmissionPage = pageOf(isEvaluationSubmission);

/** A member as notice recipients carry one: the role flags are not read there. */
const isRecipient = (value: unknown): value is User =>
  hasFields(value, { id: isId, username: isText, student_id: optional(isText) });

export const isRecipientList = listOf(isRecipient);

/** A member with the role flags. */
export const isUser = (value: unknown): value is User =>
  isRecipient(value) && hasFields(value, { is_admin: isFlag, is_counselor: isFlag });

/** Members with their roles, for counsellor management. */
export const isMemberList = listOf(isUser);

export const isLoginResult = (value: unknown): value is LoginResult =>
  hasFields(value, { token: (token) => isText(token) && token !== '', user: isUser });

export const isClubSettings = (value: unknown): value is ClubSettings =>
  hasFields(value, {
    club_name: isText,
    theme_color: isText,
    welcome_text: isText,
    logo_url: optional(isText),
    logo_updated_at: optional(isText),
  });

const isTag = (value: unknown): value is Tag => hasFields(value, { id: isId, name: isText });

/** A work as the library, its detail and its relations show it. */
export const isProject = (value: unknown): value is Project =>
  hasFields(value, {
    id: isId,
    title: isText,
    track: optional(isText),
    tech_category: optional(isText),
    award_level: optional(isText),
    year: optional(isNumber),
    intro: optional(isText),
    owner_username: optional(isText),
    tags: listOf(isTag),
    status: isText,
    created_at: isText,
  });

export const isProjectList = listOf(isProject);
export const isProjectPage = pageOf(isProject);

const isGranule = (value: unknown): value is Granule =>
  hasFields(value, {
    id: isId,
    kind: isText,
    title: isText,
    note_text: optional(isText),
    file_name: optional(isText),
    file_size: optional(isNumber),
  });

export const isGranuleSet = (value: unknown): value is GranuleSet =>
  hasFields(value, {
    items: listOf(isGranule),
    unlocked: optional(isFlag),
    unlock_status: optional(isText),
  });

const isInboxMessage = (value: unknown): value is InboxMessage =>
  hasFields(value, {
    id: isId,
    title: isText,
    body: isText,
    is_read: isFlag,
    sender_username: optional(isText),
    recipient_id: optional(isId),
    created_at: isText,
  });

export const isInboxContents = (value: unknown): value is InboxContents =>
  hasFields(value, { unread: isCount, items: listOf(isInboxMessage) });

export const isUnlockRequestList = listOf((value: unknown): value is UnlockRequest =>
  hasFields(value, {
    id: isId,
    project_id: isId,
    project_title: optional(isText),
    status: isText,
    reason: optional(isText),
    review_reason: optional(isText),
    requester_username: optional(isText),
    created_at: isText,
  }),
);

/** A member's own uploads, with their review state. */
export const isMyProjectPage = pageOf((value: unknown): value is Project =>
  hasFields(value, {
    id: isId,
    title: isText,
    intro: optional(isText),
    status: isText,
    created_at: isText,
  }),
);

/** Works waiting for review. */
export const isPendingProjectPage = pageOf((value: unknown): value is Project =>
  hasFields(value, {
    id: isId,
    title: isText,
    intro: optional(isText),
    owner_username: optional(isText),
  }),
);

export const isDownloadLogPage = pageOf((value: unknown): value is DownloadLogEntry =>
  hasFields(value, {
    id: isId,
    file_name: optional(isText),
    granule_title: optional(isText),
    project_title: optional(isText),
    username: optional(isText),
    created_at: isText,
  }),
);

export const isSentMessageList = listOf((value: unknown): value is InboxMessage =>
  hasFields(value, {
    id: isId,
    title: isText,
    body: isText,
    recipient_id: optional(isId),
    created_at: isText,
  }),
);

/** The answer when it has the shape, else a failure that views report with their fallback text. */
export function checked<T>(guard: Guard<T>, answer: unknown): T {
  if (!guard(answer)) throw new TypeError('The server answered with a record of another shape');
  return answer;
}
