// Lookups and derived facts shared by several route groups.
import { HttpError } from '../http/reply.js';

export function byNewest(a, b) {
  return Date.parse(b.created_at) - Date.parse(a.created_at) || b.id - a.id;
}

export function userById(state, id) {
  return state.users.find((u) => u.id === id) ?? null;
}

export function usernameOf(state, id) {
  return userById(state, id)?.username ?? null;
}

// Approved works are everybody's; a work in review is seen by its owner and the administrators.
function canSeeProject(user, project) {
  return project.status === 'approved' || user.is_admin || project.owner_id === user.id;
}

export function visibleProject(state, user, id) {
  const project = state.projects.find((p) => p.id === id);
  if (!project || !canSeeProject(user, project)) throw new HttpError(404, '作品不存在');
  return project;
}

function latestRequest(state, user, project) {
  return state.unlockRequests
    .filter((r) => r.project_id === project.id && r.user_id === user.id)
    .sort(byNewest)[0];
}

export function isUnlocked(state, user, project) {
  if (user.is_admin || project.owner_id === user.id) return true;
  return state.unlockRequests.some(
    (r) => r.project_id === project.id && r.user_id === user.id && r.status === 'approved',
  );
}

export function unlockStatus(state, user, project) {
  const latest = latestRequest(state, user, project);
  if (latest) return latest.status;
  return isUnlocked(state, user, project) ? 'approved' : 'none';
}
