import { apiGet, authorisedDownload, type DownloadedFile } from '../api-client';
import type { DownloadLogEntry, PagedList } from '../records';
import { recordOf } from './answers';

/** A granule's attachment, marked by the server and recorded in the download log. */
export const downloadGranuleFile = (granuleId: number): Promise<DownloadedFile> =>
  authorisedDownload(`/api/granules/${granuleId}/file`);

/** `page` counts from 1; the server pages by 20. */
export const listDownloadLogs = (page: number) =>
  recordOf(apiGet<PagedList<DownloadLogEntry>>(`/api/download-logs?page=${page}`));
