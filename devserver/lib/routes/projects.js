// Works: the library list, one work with its granules and related works, uploads and their review.
import { currentUser, requireAdmin } from '../auth/access.js';
import { HttpError, json } from '../http/reply.js';
import { invalid, issue, pathId, queryInt } from '../http/validation.js';
import { pageOf } from '../http/paging.js';
import { byNewest, isUnlocked, unlockStatus, visibleProject } from '../store/queries.js';
import { granuleRecord, projectRecord } from '../store/records.js';
import {
  FACETS,
  relatedProjects,
  searchProjects,
  splitFacetValues,
} from '../store/project-search.js';
import { notify } from '../store/notices.js';
import { GRANULE_KINDS } from '../store/kinds.js';
import { createProjectFromForm } from './project-upload.js';
import { checkReviewStatus, readDecision } from './review.js';

const DEFAULT_PAGE_SIZE = 8;
const MAX_PAGE_SIZE = 50;

function readFacets(query) {
  const facets = {};
  for (const facet of FACETS) facets[facet] = splitFacetValues(query.get(facet));
  const badYear = facets.year.find((y) => !/^\d{1,4}$/.test(y));
  if (badYear !== undefined)
    throw invalid([issue('int_parsing', ['query', 'year'], '年份应为整数', badYear)]);
  facets.year = facets.year.map((y) => String(Number(y)));
  return facets;
}

function listProjects(ctx) {
  const user = currentUser(ctx);
  const status = ctx.query.get('status') ?? 'approved';
  checkReviewStatus(status);
  if (status !== 'approved' && !user.is_admin)
    throw new HttpError(403, '仅管理员可查看待审核或已打回的作品');
  const page = queryInt(ctx.query, 'page', { fallback: 1, min: 1 });
  const pageSize = queryInt(ctx.query, 'page_size', {
    fallback: DEFAULT_PAGE_SIZE,
    min: 1,
    max: MAX_PAGE_SIZE,
  });
  const found = searchProjects(ctx.state, {
    status,
    q: (ctx.query.get('q') ?? '').trim(),
    facets: readFacets(ctx.query),
  }).sort(byNewest);
  return json(pageOf(found, page, pageSize, (p) => projectRecord(ctx.state, p)));
}

function listMine(ctx) {
  const user = currentUser(ctx);
  const mine = ctx.state.projects.filter((p) => p.owner_id === user.id).sort(byNewest);
  return json({ items: mine.map((p) => projectRecord(ctx.state, p)), total: mine.length });
}

function getProject(ctx) {
  const project = visibleProject(ctx.state, currentUser(ctx), pathId(ctx.params));
  return json(projectRecord(ctx.state, project));
}

function getGranules(ctx) {
  const user = currentUser(ctx);
  const project = visibleProject(ctx.state, user, pathId(ctx.params));
  const unlocked = isUnlocked(ctx.state, user, project);
  const items = ctx.state.granules
    .filter((g) => g.project_id === project.id)
    .sort((a, b) => GRANULE_KINDS.indexOf(a.kind) - GRANULE_KINDS.indexOf(b.kind) || a.id - b.id)
    .map((g) => granuleRecord(g, unlocked));
  return json({ items, unlocked, unlock_status: unlockStatus(ctx.state, user, project) });
}

function getRelated(ctx) {
  const project = visibleProject(ctx.state, currentUser(ctx), pathId(ctx.params));
  return json(relatedProjects(ctx.state, project).map((p) => projectRecord(ctx.state, p)));
}

async function createProject(ctx) {
  const user = currentUser(ctx);
  const project = createProjectFromForm(ctx.state, user, await ctx.form());
  return json(projectRecord(ctx.state, project), 201);
}

async function reviewProject(ctx) {
  requireAdmin(ctx);
  const id = pathId(ctx.params);
  const { status, reason } = await readDecision(ctx);
  const project = ctx.state.projects.find((p) => p.id === id);
  if (!project) throw new HttpError(404, '作品不存在');
  if (project.status !== 'pending') throw new HttpError(409, '该作品已审核过');
  if (status === 'reject' && !reason) throw new HttpError(400, '请填写打回原因');
  project.status = status === 'approve' ? 'approved' : 'rejected';
  project.review_reason = status === 'approve' ? null : reason;
  notify(
    ctx.state,
    project.owner_id,
    status === 'approve' ? '作品已上架' : '作品被打回',
    status === 'approve'
      ? `你上传的「${project.title}」已通过审核，现已在作品库展示。`
      : `你上传的「${project.title}」未通过审核，原因：${reason}`,
  );
  return json(projectRecord(ctx.state, project));
}

export const projectRoutes = [
  ['GET', '/api/projects', listProjects],
  ['POST', '/api/projects', createProject],
  ['GET', '/api/projects/mine', listMine],
  ['GET', '/api/projects/:id', getProject],
  ['GET', '/api/projects/:id/granules', getGranules],
  ['GET', '/api/projects/:id/related', getRelated],
  ['POST', '/api/projects/:id/review', reviewProject],
];
