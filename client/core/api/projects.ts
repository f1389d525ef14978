// Works: the library search, one work with its granules and relations, uploads and their review.

import { apiGet, apiPost, apiRequest } from '../api-client';
import type { ProgressListener } from '../progress';
import { trimText } from '../format';
import {
  GRANULE_KINDS,
  type GranuleSet,
  type PagedList,
  type Project,
  type ProjectDraft,
  type ProjectFacets,
  type ProjectQuery,
  type ReviewVerb,
} from '../records';
import {
  checked,
  isGranuleSet,
  isMyProjectPage,
  isPendingProjectPage,
  isProject,
  isProjectList,
  isProjectPage,
} from '../record-checks';
import { recordOf, statusOnly } from './answers';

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

export async function listProjects(query: ProjectQuery): Promise<PagedList<Project>> {
  const encoded = projectQueryString(query);
  const path = encoded ? `/api/projects?${encoded}` : '/api/projects';
  return checked(isProjectPage, await recordOf(apiGet<PagedList<Project>>(path)));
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

export const getProject = async (id: number) =>
  checked(isProject, await recordOf(apiGet<Project>(`/api/projects/${id}`)));

export const getGranules = async (id: number) =>
  checked(isGranuleSet, await recordOf(apiGet<GranuleSet>(`/api/projects/${id}/granules`)));

export const getRelated = async (id: number) =>
  checked(isProjectList, await recordOf(apiGet<Project[]>(`/api/projects/${id}/related`)));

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

/**
 * Uploads a work; it waits in status `pending` for review. `onUploadProgress` is told how much of
 * the form has gone out.
 */
export const createProject = (draft: ProjectDraft, onUploadProgress?: ProgressListener) =>
  recordOf(
    apiRequest<Project>('/api/projects', {
      method: 'POST',
      body: projectDraftForm(draft),
      onUploadProgress,
    }),
  );

export const listMyProjects = async () =>
  checked(isMyProjectPage, await recordOf(apiGet<PagedList<Project>>('/api/projects/mine')));

/** How many waiting works one review load asks for. */
export const PENDING_PROJECTS_PAGE_SIZE = 50;

export const listPendingProjects = async () =>
  checked(
    isPendingProjectPage,
    await recordOf(
      apiGet<PagedList<Project>>(
        `/api/projects?status=pending&page_size=${PENDING_PROJECTS_PAGE_SIZE}`,
      ),
    ),
  );

/** Approves or rejects a work; the reason is sent trimmed, and empty for `approve`. */
export function reviewProject(id: number, verb: ReviewVerb, reason = ''): Promise<void> {
  return statusOnly(
    apiPost(`/api/projects/${id}/review`, {
      status: verb,
      reason: verb === 'approve' ? '' : trimText(reason),
    }),
  );
}
