// One function per club-server call, plus the pure builders of the queries and multipart bodies
// those calls send.

import {
  apiDelete,
  apiGet,
  apiPost,
  apiPut,
  ApiError,
  authorisedDownload,
  type DownloadedFile,
} from './api-client';
import { trimText } from './format';
import {
  GRANULE_KINDS,
  type AssistantReply,
  type ClaimDraft,
  type ClubSettings,
  type DownloadLogEntry,
  type EvaluationRule,
  type EvaluationSubmission,
  type GranuleSet,
  type InboxContents,
  type InboxMessage,
  type LoginResult,
  type PagedList,
  type Project,
  type ProjectDraft,
  type ProjectFacets,
  type ProjectQuery,
  type ReviewVerb,
  type UnlockRequest,
  type User,
} from './records';

// Calls whose answer is not read need only a 2xx status: a 2xx whose body is empty or not JSON
// is still a success, so an action that went through is never reported as failed.
async function statusOnly(request: Promise<unknown>): Promise<void> {
  try {
    await request;
  } catch (failure) {
    if (failure instanceof ApiError) throw failure;
  }
}

// Accounts

/** Signs in; `username` is sent trimmed, `password` exactly as typed. Sent without the token. */
export function login(username: string, password: string): Promise<LoginResult> {
  return apiPost<LoginResult>('/api/auth/login', { username: trimText(username), password }, false);
}

export interface Registration {
  username: string;
  password: string;
  /** Optional; sent as the empty text when blank. */
  studentId: string;
  inviteCode: string;
}

/** Creates an account; texts other than the password are sent trimmed. Sent without the token. */
export async function register(input: Registration): Promise<void> {
  await statusOnly(
    apiPost(
      '/api/auth/register',
      {
        username: trimText(input.username),
        password: input.password,
        student_id: trimText(input.studentId),
        invite_code: trimText(input.inviteCode),
      },
      false,
    ),
  );
}

export const fetchMe = () => apiGet<User>('/api/me');

// Club settings

export const fetchSettings = () => apiGet<ClubSettings>('/api/settings');

export interface SettingsInput {
  club_name: string;
  theme_color: string;
  welcome_text: string;
}

/** Saves name, colour and welcome text as given (the admin console trims them). */
export async function saveSettings(input: SettingsInput): Promise<void> {
  const { club_name, theme_color, welcome_text } = input;
  await statusOnly(apiPut('/api/settings', { club_name, theme_color, welcome_text }));
}

/** Uploads a new club logo as the single file part `file`. */
export async function uploadLogo(file: File): Promise<void> {
  const form = new FormData();
  form.append('file', file, file.name);
  await statusOnly(apiPost('/api/settings/logo', form));
}

export async function deleteLogo(): Promise<void> {
  await statusOnly(apiDelete('/api/settings/logo'));
}

// Notices

export const listInbox = () => apiGet<InboxContents>('/api/messages');

export async function markMessageRead(id: number): Promise<void> {
  await statusOnly(apiPost(`/api/messages/${id}/read`));
}

/** Sends a notice to one member, or to all when `recipientId` is null; texts sent trimmed. */
export async function sendMessage(
  recipientId: number | null,
  title: string,
  body: string,
): Promise<void> {
  await statusOnly(
    apiPost('/api/messages', {
      recipient_id: recipientId,
      title: trimText(title),
      body: trimText(body),
    }),
  );
}

export const listRecipients = () => apiGet<User[]>('/api/messages/recipients');

export const listSentMessages = () => apiGet<InboxMessage[]>('/api/messages/sent');

// Assistant

/** Asks one question, alone, trimmed. */
export const askAssistant = (question: string) =>
  apiPost<AssistantReply>('/api/ai/chat', { message: trimText(question) });

// Works

/** The form-urlencoded query of a library search, without "?"; empty when nothing is set. */
export function projectQueryString(query: ProjectQuery): string {
  const params = new URLSearchParams();
  if (query.q) params.append('q', query.q);
  for (const facet of ['track', 'tech_category', 'award_level', 'year'] as const) {
    const values = query[facet];
    if (values && values.length > 0) params.append(facet, values.join(','));
  }
  if (query.page) params.append('page', String(query.page));
  if (query.page_size) params.append('page_size', String(query.page_size));
  return params.toString();
}

export function listProjects(query: ProjectQuery): Promise<PagedList<Project>> {
  const encoded = projectQueryString(query);
  return apiGet<PagedList<Project>>(encoded ? `/api/projects?${encoded}` : '/api/projects');
}

/** Facet choices from one page of works: first-seen order, years newest first. */
export function deriveFacets(items: readonly Project[]): ProjectFacets {
  const distinct = (values: (string | null | undefined)[]) => [
    ...new Set(values.filter((value): value is string => !!value)),
  ];
  const years = distinct(items.map((item) => (item.year == null ? null : String(item.year))));
  return {
    track: distinct(items.map((item) => item.track)),
    tech_category: distinct(items.map((item) => item.tech_category)),
    award_level: distinct(items.map((item) => item.award_level)),
    year: years.sort((a, b) => (a < b ? 1 : a > b ? -1 : 0)),
  };
}

export const getProject = (id: number) => apiGet<Project>(`/api/projects/${id}`);

export const getGranules = (id: number) => apiGet<GranuleSet>(`/api/projects/${id}/granules`);

export const getRelated = (id: number) => apiGet<Project[]>(`/api/projects/${id}/related`);

/** Asks for a work's granules to be unlocked; `reason` sent trimmed. */
export async function requestUnlock(projectId: number, reason: string): Promise<void> {
  await statusOnly(apiPost(`/api/projects/${projectId}/unlock`, { reason: trimText(reason) }));
}

/** The multipart body of a new work: parts in a fixed order, empty ones left out. */
export function projectDraftForm(draft: ProjectDraft): FormData {
  const form = new FormData();
  form.append('title', draft.title);
  for (const field of ['track', 'tech_category', 'award_level', 'year', 'intro'] as const) {
    if (draft[field] !== '') form.append(field, draft[field]);
  }
  if (draft.tags.length > 0) form.append('tags', draft.tags.join(','));
  for (const { key } of GRANULE_KINDS) {
    const granule = draft.granules.find((entry) => entry.kind === key);
    if (!granule) continue;
    const note = trimText(granule.note);
    if (note !== '') form.append(`granule_${key}`, note);
    if (granule.file) form.append(`file_${key}`, granule.file, granule.file.name);
  }
  return form;
}

/** Uploads a work; it waits in status `pending` for review. */
export const createProject = (draft: ProjectDraft) =>
  apiPost<Project>('/api/projects', projectDraftForm(draft));

export const listMyProjects = () => apiGet<PagedList<Project>>('/api/projects/mine');

export const listPendingProjects = () =>
  apiGet<PagedList<Project>>('/api/projects?status=pending&page_size=50');

/** Approves or rejects a work; the reason is sent trimmed, and empty for `approve`. */
export async function reviewProject(id: number, verb: ReviewVerb, reason = ''): Promise<void> {
  await statusOnly(
    apiPost(`/api/projects/${id}/review`, {
      status: verb,
      reason: verb === 'approve' ? '' : trimText(reason),
    }),
  );
}

// Unlock requests and downloads

/** Without a status: the signed-in member's own requests; with `pending`: the review queue. */
export function listUnlockRequests(status?: string): Promise<UnlockRequest[]> {
  const path = status
    ? `/api/unlock-requests?status=${encodeURIComponent(status)}`
    : '/api/unlock-requests';
  return apiGet<UnlockRequest[]>(path);
}

/** Approves or rejects an unlock request; the reason is sent trimmed, and empty for `approve`. */
export async function reviewUnlockRequest(
  id: number,
  verb: ReviewVerb,
  reason = '',
): Promise<void> {
  await statusOnly(
    apiPost(`/api/unlock-requests/${id}/review`, {
      status: verb,
      reason: verb === 'approve' ? '' : trimText(reason),
    }),
  );
}

/** A granule's attachment, marked by the server and recorded in the download log. */
export const downloadGranuleFile = (granuleId: number): Promise<DownloadedFile> =>
  authorisedDownload(`/api/granules/${granuleId}/file`);

/** `page` counts from 1; the server pages by 20. */
export const listDownloadLogs = (page: number) =>
  apiGet<PagedList<DownloadLogEntry>>(`/api/download-logs?page=${page}`);

// Evaluation rules

export const listRules = () => apiGet<EvaluationRule[]>('/api/zongce/rules');

export interface RuleInput {
  category: string;
  name: string;
  /** Empty counts as none. */
  detail: string;
  points: number;
  /** Empty counts as none. */
  note: string;
}

/** Creates an active rule; texts sent trimmed, an empty `detail` or `note` left out. */
export async function createRule(input: RuleInput): Promise<void> {
  const detail = trimText(input.detail);
  const note = trimText(input.note);
  await statusOnly(
    apiPost('/api/zongce/rules', {
      category: trimText(input.category),
      name: trimText(input.name),
      ...(detail !== '' && { detail }),
      points: input.points,
      ...(note !== '' && { note }),
    }),
  );
}

/** Replaces a rule's fields (an empty `detail` or `note` sent as null), or reactivates it. */
export async function updateRule(
  id: number,
  input: RuleInput | { is_active: true },
): Promise<void> {
  const body =
    'is_active' in input
      ? { is_active: true }
      : {
          category: trimText(input.category),
          name: trimText(input.name),
          detail: trimText(input.detail) || null,
          points: input.points,
          note: trimText(input.note) || null,
        };
  await statusOnly(apiPut(`/api/zongce/rules/${id}`, body));
}

/** Makes a rule inactive; claims made under it stay. */
export async function deactivateRule(id: number): Promise<void> {
  await statusOnly(apiDelete(`/api/zongce/rules/${id}`));
}

// Evaluation claims

/** The multipart body of a points claim: parts in a fixed order, missing ones left out. */
export function claimDraftForm(draft: ClaimDraft): FormData {
  const form = new FormData();
  if (draft.rule_id !== null) form.append('rule_id', String(draft.rule_id));
  if (draft.description !== '') form.append('description', draft.description);
  if (draft.points_claimed !== null && Number.isFinite(draft.points_claimed)) {
    form.append('points_claimed', String(draft.points_claimed));
  }
  for (const file of draft.files) form.append('files', file, file.name);
  return form;
}

export async function submitClaim(draft: ClaimDraft): Promise<void> {
  await statusOnly(apiPost('/api/zongce/submissions', claimDraftForm(draft)));
}

export const listMyClaims = () =>
  apiGet<PagedList<EvaluationSubmission>>('/api/zongce/submissions/mine');

/** The form-urlencoded query of the claims list, without "?": `status` when given, then `page`. */
export function claimsQueryString(status: string | undefined, page: number): string {
  const params = new URLSearchParams();
  if (status) params.append('status', status);
  params.append('page', String(page));
  return params.toString();
}

/** Claims to review, filtered by status (all when none); the server pages by 20. */
export const listClaims = (status?: string, page = 1) =>
  apiGet<PagedList<EvaluationSubmission>>(
    `/api/zongce/submissions?${claimsQueryString(status, page)}`,
  );

/**
 * Approves or rejects a claim. `comment` is sent trimmed, null when empty; `pointsAwarded` is the
 * number entered for `approve` (null when left empty) and always null for `reject`.
 */
export async function reviewClaim(
  id: number,
  verb: ReviewVerb,
  comment: string,
  pointsAwarded: number | null,
): Promise<void> {
  await statusOnly(
    apiPost(`/api/zongce/submissions/${id}/review`, {
      status: verb,
      comment: trimText(comment) || null,
      points_awarded: verb === 'approve' ? pointsAwarded : null,
    }),
  );
}

/** A claim's proof image; only the bytes are used. */
export async function fetchClaimFile(
  claimId: number,
  fileId: number,
): Promise<Uint8Array<ArrayBuffer>> {
  const file = await authorisedDownload(`/api/zongce/submissions/${claimId}/files/${fileId}`);
  return file.bytes;
}

// Counsellors

export const listCounselors = () => apiGet<User[]>('/api/zongce/counselors');

/** Gives or takes the counsellor role; `isCounselor` is the new flag. */
export async function setCounselor(userId: number, isCounselor: boolean): Promise<void> {
  await statusOnly(
    apiPost('/api/zongce/counselors', { user_id: userId, is_counselor: isCounselor }),
  );
}
