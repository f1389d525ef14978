import type {
  DownloadLogEntry,
  InboxMessage,
  Project,
  UnlockRequest,
  User,
} from '../../../core/records';
import { listCounselors } from '../../../core/api/counselors';
import { listDownloadLogs } from '../../../core/api/downloads';
import { listRecipients, listSentMessages } from '../../../core/api/messages';
import { listPendingProjects } from '../../../core/api/projects';
import { listUnlockRequests } from '../../../core/api/unlock';

export type AdminTab = 'unlock' | 'project' | 'logs' | 'message' | 'config';

/** What the console's tabs show; a list is undefined until its first answer. */
export interface AdminLists {
  pendingUnlocks?: UnlockRequest[];
  pendingWorks?: Project[];
  logEntries?: DownloadLogEntry[];
  /** Entries over all log pages. */
  logTotal: number;
  recipients?: User[];
  sentNotices?: InboxMessage[];
  members?: User[];
}

export const NO_ADMIN_LISTS: AdminLists = { logTotal: 0 };

/** Loads what one tab shows; the other tabs' lists are left as they are. */
export async function loadAdminTab(tab: AdminTab, logPage: number): Promise<Partial<AdminLists>> {
  switch (tab) {
    case 'unlock':
      return { pendingUnlocks: await listUnlockRequests('pending') };
    case 'project':
      return { pendingWorks: (await listPendingProjects()).items };
    case 'logs': {
      const page = await listDownloadLogs(logPage);
      return { logEntries: page.items, logTotal: page.total };
    }
    case 'message': {
      const [recipients, sentNotices] = await Promise.all([listRecipients(), listSentMessages()]);
      return { recipients, sentNotices };
    }
    case 'config':
      return { members: await listCounselors() };
  }
}

/**
 * What a failure on `tab` empties: both review queues (so both counts read 0) and the log page,
 * whatever the tab, and the failed tab's own lists.
 */
export function emptiedAfterFailure(tab: AdminTab): Partial<AdminLists> {
  return {
    pendingUnlocks: [],
    pendingWorks: [],
    logEntries: [],
    ...(tab === 'message' && { recipients: [], sentNotices: [] }),
    ...(tab === 'config' && { members: [] }),
  };
}
