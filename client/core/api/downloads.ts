import { apiGet, openDownload, type OpenedDownload } from '../api-client';
import type { DownloadLogEntry, PagedList } from '../records';
import { recordOf } from './answers';

/**
 * A granule's attachment, marked by the server and recorded in the download log; its body goes
 * to disk with `save`.
 */
export const downloadGranuleFile = (granuleId: number): Promise<OpenedDownload> =>
  openDownload(`/api/granules/${granuleId}/file`);

/** `page` counts from 1; the server pages by 20. */
export const listDownloadLogs = (page: number) =>
  recordOf(apiGet<PagedList<DownloadLogEntry>>(`/api/download-logs?page=${page}`));
