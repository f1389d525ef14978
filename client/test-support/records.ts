import type { ClubSettings, InboxMessage, User } from '../core/records';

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
