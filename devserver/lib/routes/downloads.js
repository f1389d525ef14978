// Granule attachments, served marked for the downloader and recorded in the download log.
import { currentUser, requireAdmin } from '../auth/access.js';
import { HttpError, bytes, json } from '../http/reply.js';
import { pathId, queryInt } from '../http/validation.js';
import { pageOf } from '../http/paging.js';
import { contentDisposition } from '../http/content-disposition.js';
import { mediaTypeOf } from '../http/media-types.js';
import { byNewest, isUnlocked, visibleProject } from '../store/queries.js';
import { downloadLogRecord } from '../store/records.js';
import { takeId } from '../store/state.js';
import { applyWatermark } from '../watermark.js';

const LOG_PAGE_SIZE = 20;

function downloadGranuleFile(ctx) {
  const user = currentUser(ctx);
  const id = pathId(ctx.params);
  const granule = ctx.state.granules.find((g) => g.id === id);
  if (!granule) throw new HttpError(404, '知识颗粒不存在');
  const project = visibleProject(ctx.state, user, granule.project_id);
  if (!granule.file) throw new HttpError(404, '该知识颗粒没有附件');
  if (!isUnlocked(ctx.state, user, project))
    throw new HttpError(403, '请先申请解锁该作品，审批通过后才能下载');

  const now = new Date();
  ctx.state.downloadLogs.push({
    id: takeId(ctx.state, 'downloadLogs'),
    user_id: user.id,
    username: user.username,
    granule_id: granule.id,
    granule_title: granule.title,
    project_id: project.id,
    project_title: project.title,
    file_name: granule.file.name,
    created_at: now.toISOString(),
  });
  return bytes(applyWatermark(granule.file.name, granule.file.data, user.username, now), {
    'Content-Type': mediaTypeOf(granule.file.name),
    'Content-Disposition': contentDisposition(granule.file.name),
    'Cache-Control': 'no-store',
  });
}

function listDownloadLogs(ctx) {
  requireAdmin(ctx);
  const page = queryInt(ctx.query, 'page', { fallback: 1, min: 1 });
  const entries = [...ctx.state.downloadLogs].sort(byNewest);
  return json(pageOf(entries, page, LOG_PAGE_SIZE, downloadLogRecord));
}

export const downloadRoutes = [
  ['GET', '/api/granules/:id/file', downloadGranuleFile],
  ['GET', '/api/download-logs', listDownloadLogs],
];
