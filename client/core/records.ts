// The club server's records as the client reads them, the argument records the client assembles,
// and the enumerations several views share. Wire names stay snake_case.

export interface User {
  id: number;
  username: string;
  /** Empty text counts as none. */
  student_id?: string | null;
  is_admin: boolean;
  is_counselor: boolean;
}

/** "管理员", "辅导员" or "成员": the highest role a member holds. */
export function roleLabel(user: Pick<User, 'is_admin' | 'is_counselor'>): string {
  if (user.is_admin) return '管理员';
  if (user.is_counselor) return '辅导员';
  return '成员';
}

export interface LoginResult {
  token: string;
  user: User;
}

export interface ClubSettings {
  club_name: string;
  /** `#RRGGBB` */
  theme_color: string;
  welcome_text: string;
  /** Path on the server beginning with "/", or null when no logo is set. */
  logo_url?: string | null;
  /** Changes whenever the logo changes; added to the logo address to defeat caches. */
  logo_updated_at?: string | null;
}

export interface Tag {
  id: number;
  name: string;
}

const REVIEW_STATUSES: readonly string[] = ['pending', 'approved', 'rejected'];
/** Where a work, an unlock request or a claim stands in its review. */
export type ReviewStatus = 'pending' | 'approved' | 'rejected';
export type ProjectStatus = ReviewStatus;

/** Whether a status word from the server is one of the three review statuses. */
export function isReviewStatus(value: unknown): value is ReviewStatus {
  return typeof value === 'string' && REVIEW_STATUSES.includes(value);
}

/** Where the signed-in member's unlock of a work stands; `none` when never asked. */
export type UnlockState = 'none' | ReviewStatus;

export function isUnlockState(value: unknown): value is UnlockState {
  return value === 'none' || isReviewStatus(value);
}

/** The verbs a review is requested with. */
export type ReviewVerb = 'approve' | 'reject';

export interface Project {
  id: number;
  title: string;
  track?: string | null;
  tech_category?: string | null;
  award_level?: string | null;
  year?: number | null;
  /** Empty text counts as none. */
  intro?: string | null;
  owner_username?: string | null;
  tags: Tag[];
  status: ProjectStatus | string;
  created_at: string;
}

export interface PagedList<T> {
  items: T[];
  /** Matching records over all pages. */
  total: number;
}

export interface Granule {
  id: number;
  kind: string;
  title: string;
  /** Empty text counts as none. */
  note_text?: string | null;
  /** Empty text counts as none: no attachment. */
  file_name?: string | null;
  file_size?: number | null;
}

export interface GranuleSet {
  items: Granule[];
  /** Absent reads as false. */
  unlocked?: boolean;
  /** Null or absent reads as `none`. */
  unlock_status?: UnlockState | string | null;
}

export interface UnlockRequest {
  id: number;
  project_id: number;
  /** When null the views show "项目 #{project_id}". */
  project_title?: string | null;
  status: ReviewStatus | string;
  /** Empty text counts as none. */
  reason?: string | null;
  review_reason?: string | null;
  /** Shown in the review queue; "—" when missing. */
  requester_username?: string | null;
  created_at: string;
}

export interface InboxMessage {
  id: number;
  title: string;
  body: string;
  is_read: boolean;
  /** Null for system messages. */
  sender_username?: string | null;
  /** Null for a message to all members. */
  recipient_id?: number | null;
  created_at: string;
}

export interface InboxContents {
  unread: number;
  items: InboxMessage[];
}

export interface AssistantReference {
  id: number;
  title: string;
  award_level?: string | null;
  reason: string;
}

export interface AssistantReply {
  reply: string;
  references?: AssistantReference[];
}

export interface DownloadLogEntry {
  id: number;
  file_name?: string | null;
  granule_title?: string | null;
  project_title?: string | null;
  username?: string | null;
  created_at: string;
}

export interface EvaluationRule {
  id: number;
  category: string;
  name: string;
  /** Empty text counts as none. */
  detail?: string | null;
  /** Empty text counts as none. */
  note?: string | null;
  points: number;
  is_active: boolean;
}

export interface ClaimFile {
  id: number;
  file_name?: string | null;
}

export interface EvaluationSubmission {
  id: number;
  user_id: number;
  requester_username?: string | null;
  /** Empty text counts as none. */
  requester_student_id?: string | null;
  category: string;
  item_name: string;
  status: ReviewStatus | string;
  points_claimed?: number | null;
  points_awarded?: number | null;
  /** Empty text counts as none. */
  description?: string | null;
  /** Empty text counts as none; the reason when rejected. */
  review_comment?: string | null;
  created_at: string;
  reviewed_at?: string | null;
  files: ClaimFile[];
}

/** Search and facet selection for the works library; every member may be missing. */
export interface ProjectQuery {
  q?: string;
  track?: string[];
  tech_category?: string[];
  award_level?: string[];
  year?: string[];
  /** Counts from 1. */
  page?: number;
  page_size?: number;
}

export interface ProjectFacets {
  track: string[];
  tech_category: string[];
  award_level: string[];
  year: string[];
}

export interface GranuleDraft {
  /** A `GRANULE_KINDS` key. */
  kind: string;
  note: string;
  file: File | null;
}

/** A new work as the upload wizard assembled it (texts already trimmed, `year` four digits). */
export interface ProjectDraft {
  title: string;
  track: string;
  tech_category: string;
  award_level: string;
  year: string;
  intro: string;
  /** None of them contains ",". */
  tags: string[];
  /** One entry per granule kind. */
  granules: GranuleDraft[];
}

export interface ClaimDraft {
  rule_id: number | null;
  description: string;
  points_claimed: number | null;
  /** Proof images in the order they were chosen. */
  files: File[];
}

export const GRANULE_KINDS: readonly { key: string; label: string }[] = [
  { key: 'structure', label: '机械结构' },
  { key: 'electro', label: '电控系统' },
  { key: 'algorithm', label: '算法代码' },
  { key: 'vision', label: '机器视觉' },
  { key: 'bom', label: '物料清单' },
  { key: 'pitfalls', label: '踩坑复盘' },
];

/** The label of a granule kind; an unknown key is shown as itself. */
export function granuleKindLabel(key: string): string {
  return GRANULE_KINDS.find((kind) => kind.key === key)?.label ?? key;
}

export type StatusLabels = Readonly<Record<ReviewStatus, string>>;

export const UNLOCK_STATUS_LABELS: StatusLabels = {
  pending: '审批中',
  approved: '已解锁',
  rejected: '已拒绝',
};

export const PROJECT_STATUS_LABELS: StatusLabels = {
  pending: '待审核',
  approved: '已上架',
  rejected: '已打回',
};

export const CLAIM_STATUS_LABELS: StatusLabels = {
  pending: '待审核',
  approved: '已通过',
  rejected: '已驳回',
};

export interface StatusBadge {
  text: string;
  /** Style role of the badge; empty for a word outside the table. */
  className: string;
}

/** Badge text and style role of a status word; a word outside the table shows as itself. */
export function statusBadge(labels: StatusLabels, status: string): StatusBadge {
  if (isReviewStatus(status)) return { text: labels[status], className: `st-${status}` };
  return { text: status, className: '' };
}
