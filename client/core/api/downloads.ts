import { apiGet } from '../api-client';
import { openDownload, type OpenedDownload } from '../downloads';
import type { DownloadLogEntry, PagedList } from '../records';
import { checked, isDownloadLogPage } from '../record-checks';
import { recordOf } from './answers';

/**
 * A granule's attachment, marked by the server and recorded in the download log; its body goes
 * to disk with `save`. `fileSize`, the granule's, caps what the shell saves of it.
 */
export const downloadGranuleFile = (
  granuleId: number,
  fileSize: number | null = null,
): Promise<OpenedDownload> => openDownload(`/api/granules/${granuleId}/file`, fileSize);

/** The server's page size of the download log. */
export const DOWNLOAD_LOG_PAGE_SIZE = 20;

/** `page` counts from 1; the server pages by `DOWNLOAD_LOG_PAGE_SIZE`. */
export const listDownloadLogs = async (page: number) =>
  checked(
    isDownloadLogPage,
    await recordOf(apiGet<PagedList<DownloadLogEntry>>(`/api/download-logs?page=${page}`)),
  );
