// What the wire sees of each stored record.
import { usernameOf, userById } from './queries.js';

const LOCKED_PREVIEW_CHARS = 40;

export function userRecord(user) {
  return {
    id: user.id,
    username: user.username,
    student_id: user.student_id,
    is_admin: user.is_admin,
    is_counselor: user.is_counselor,
  };
}

export function projectRecord(state, project) {
  return {
    id: project.id,
    title: project.title,
    track: project.track,
    tech_category: project.tech_category,
    award_level: project.award_level,
    year: project.year,
    intro: project.intro,
    owner_id: project.owner_id,
    owner_username: usernameOf(state, project.owner_id),
    tags: project.tag_ids.map((id) => state.tags.find((t) => t.id === id)),
    status: project.status,
    review_reason: project.review_reason,
    created_at: project.created_at,
  };
}

// A locked work shows only the opening of each note: enough to judge whether to ask for it.
function lockedPreview(text) {
  if (!text) return text;
  const chars = Array.from(text);
  return chars.length <= LOCKED_PREVIEW_CHARS
    ? text
    : `${chars.slice(0, LOCKED_PREVIEW_CHARS).join('')}……`;
}

export function granuleRecord(granule, unlocked) {
  return {
    id: granule.id,
    project_id: granule.project_id,
    kind: granule.kind,
    title: granule.title,
    note_text: unlocked ? granule.note_text : lockedPreview(granule.note_text),
    file_name: granule.file?.name ?? null,
    file_size: granule.file ? granule.file.data.length : null,
  };
}

export function unlockRequestRecord(state, request) {
  return {
    id: request.id,
    project_id: request.project_id,
    project_title: state.projects.find((p) => p.id === request.project_id)?.title ?? null,
    status: request.status,
    reason: request.reason,
    review_reason: request.review_reason,
    requester_id: request.user_id,
    requester_username: usernameOf(state, request.user_id),
    reviewer_username: usernameOf(state, request.reviewer_id),
    created_at: request.created_at,
    reviewed_at: request.reviewed_at,
  };
}

export function downloadLogRecord(entry) {
  return {
    id: entry.id,
    user_id: entry.user_id,
    username: entry.username,
    granule_id: entry.granule_id,
    granule_title: entry.granule_title,
    project_id: entry.project_id,
    project_title: entry.project_title,
    file_name: entry.file_name,
    created_at: entry.created_at,
  };
}

export function ruleRecord(rule) {
  return { ...rule };
}

export function claimRecord(state, claim) {
  const claimant = userById(state, claim.user_id);
  return {
    id: claim.id,
    user_id: claim.user_id,
    requester_username: claimant?.username ?? null,
    requester_student_id: claimant?.student_id ?? null,
    rule_id: claim.rule_id,
    category: claim.category,
    item_name: claim.item_name,
    status: claim.status,
    points_claimed: claim.points_claimed,
    points_awarded: claim.points_awarded,
    description: claim.description,
    review_comment: claim.review_comment,
    reviewer_username: usernameOf(state, claim.reviewer_id),
    created_at: claim.created_at,
    reviewed_at: claim.reviewed_at,
    files: claim.files.map((f) => ({ id: f.id, file_name: f.file_name })),
  };
}

export function messageRecord(state, message, reader) {
  return {
    id: message.id,
    title: message.title,
    body: message.body,
    is_read: reader ? message.read_by.has(reader.id) : false,
    sender_username: usernameOf(state, message.sender_id),
    recipient_id: message.recipient_id,
    recipient_username: usernameOf(state, message.recipient_id),
    created_at: message.created_at,
  };
}

export const LOGO_PATH = '/media/club-logo';

export function settingsRecord(state) {
  return {
    club_name: state.settings.club_name,
    theme_color: state.settings.theme_color,
    welcome_text: state.settings.welcome_text,
    logo_url: state.logo ? LOGO_PATH : null,
    logo_updated_at: state.logoUpdatedAt,
  };
}
