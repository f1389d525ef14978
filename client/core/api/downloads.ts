import { apiGet, openDownload, type OpenedDownload } from '../api-client';
import type { DownloadLogEntry, PagedList } from '../records';
import { checked, isDownloadLogPage } from '../record-checks';
import { recordOf } from './answers';

/**
 * A granule's attachment, marked by the server and recorded in the download log; its body goes
 * to disk with `save`.
 */
export const downloadGranuleFile = (granuleId: number): Promise<OpenedDownload> =>
  openDownload(`/api/granules/${granuleId}/file`);

/** The server's page size of the download log. */
export const DOWNLOAD_LOG_PAGE_SIZE = 20;

/** `page` counts from 1; the server pages by `DOWNLOAD_LOG_PAGE_SIZE`. */
export const listDownloadLogs = async (page: number) =>
  checked(
    isDownloadLogPage,
    await recordOf(apiGet<PagedList<DownloadLogEntry>>(`/api/download-logs?page=${page}`)),
  );
