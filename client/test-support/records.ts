import type {
  ClubSettings,
  DownloadLogEntry,
  InboxMessage,
  PagedList,
  Project,
  UnlockRequest,
  User,
} from '../core/records';

/** Small record builders for interface tests; each field can be overridden. */

export function aUser(overrides: Partial<User> = {}): User {
  return {
    id: 7,
    username: 'lin',
    student_id: '2023001',
    is_admin: false,
    is_counselor: false,
    ...overrides,
  };
}

export function aMessage(overrides: Partial<InboxMessage> = {}): InboxMessage {
  return {
    id: 1,
    title: '周六集训',
    body: '早上九点实验室集合',
    is_read: false,
    sender_username: 'admin',
    recipient_id: null,
    created_at: '2025-03-01T09:30:00',
    ...overrides,
  };
}

export function someSettings(overrides: Partial<ClubSettings> = {}): ClubSettings {
  return {
    club_name: '齿轮社',
    theme_color: '#B00020',
    welcome_text: '欢迎回来',
    logo_url: null,
    logo_updated_at: null,
    ...overrides,
  };
}

export function aProject(overrides: Partial<Project> = {}): Project {
  return {
    id: 1,
    title: '视觉分拣小车',
    track: '硬件赛道',
    tech_category: '机器视觉',
    award_level: '一等奖',
    year: 2025,
    intro: '基于视觉识别的全自动分拣小车',
    owner_username: 'lin',
    tags: [],
    status: 'approved',
    created_at: '2025-03-01T09:30:00',
    ...overrides,
  };
}

/** A page of works numbered from `firstId`, titled "作品 {id}". */
export function aPage(count: number, total: number, firstId = 1): PagedList<Project> {
  const items = Array.from({ length: count }, (_, index) =>
    aProject({ id: firstId + index, title: `作品 ${firstId + index}` }),
  );
  return { items, total };
}

export function anUnlockRequest(overrides: Partial<UnlockRequest> = {}): UnlockRequest {
  return {
    id: 1,
    project_id: 1,
    project_title: '视觉分拣小车',
    status: 'pending',
    reason: '备赛参考',
    review_reason: null,
    requester_username: 'lin',
    created_at: '2025-03-01T09:30:00',
    ...overrides,
  };
}

/** `count` download-log entries numbered from `firstId`, each of its own file. */
export function someLogEntries(count: number, firstId = 1): DownloadLogEntry[] {
  return Array.from({ length: count }, (_, index) => ({
    id: firstId + index,
    file_name: `文件${firstId + index}.pdf`,
    granule_title: '底盘设计',
    project_title: '视觉分拣小车',
    username: 'lin',
    created_at: '2025-03-01T09:30:00',
  }));
}
