import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { describeError } from '../../../core/api-client';
import {
  checked,
  isDownloadLogPage,
  isMemberList,
  isPendingProjectPage,
  isRecipientList,
  isSentMessageList,
  isUnlockRequestList,
} from '../../../core/record-checks';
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
import { useLatestLoad } from '../../common/useLatestLoad';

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

async function loadTab(tab: AdminTab, logPage: number): Promise<Partial<AdminLists>> {
  switch (tab) {
    case 'unlock':
      return {
        pendingUnlocks: checked(isUnlockRequestList, await listUnlockRequests('pending')),
      };
    case 'project':
      return { pendingWorks: checked(isPendingProjectPage, await listPendingProjects()).items };
    case 'logs': {
      const page = checked(isDownloadLogPage, await listDownloadLogs(logPage));
      return { logEntries: page.items, logTotal: page.total };
    }
    case 'message': {
      const [recipients, sentNotices] = await Promise.all([listRecipients(), listSentMessages()]);
      return {
        recipients: checked(isRecipientList, recipients),
        sentNotices: checked(isSentMessageList, sentNotices),
      };
    }
    case 'config':
      return { members: checked(isMemberList, await listCounselors()) };
  }
}

// A failure on any tab empties both review queues (so both counts read 0) and the log page, and
// the failed tab's own lists.
function emptiedAfterFailure(tab: AdminTab): Partial<AdminLists> {
  return {
    pendingUnlocks: [],
    pendingWorks: [],
    logEntries: [],
    ...(tab === 'message' && { recipients: [], sentNotices: [] }),
    ...(tab === 'config' && { members: [] }),
  };
}

/**
 * The console's lists, loaded for the current tab and log page whenever either changes and on
 * `reload`. Only the latest load applies its answer; lists from earlier loads stay on screen
 * until then. A failure is shown briefly by `onFailure` and lastingly as `error`.
 */
export function useAdminLists(tab: AdminTab, logPage: number, onFailure: (text: string) => void) {
  const [lists, setLists] = useState<AdminLists>({ logTotal: 0 });
  const [error, setError] = useState('');
  const loads = useLatestLoad();
  // A reload after an action loads what the console shows by then.
  const current = useRef({ tab, logPage, onFailure });
  current.current = { tab, logPage, onFailure };

  const reload = useCallback(async () => {
    const { tab, logPage } = current.current;
    const isLatest = loads.start();
    setError('');
    try {
      const loaded = await loadTab(tab, logPage);
      if (isLatest()) setLists((held) => ({ ...held, ...loaded }));
    } catch (failure) {
      if (!isLatest()) return;
      current.current.onFailure(describeError(failure, '加载失败'));
      setError(describeError(failure, '加载失败，请稍后重试'));
      setLists((held) => ({ ...held, ...emptiedAfterFailure(tab) }));
    }
  }, [loads]);

  useEffect(() => {
    void reload();
  }, [tab, logPage, reload]);

  return { lists, error, reload };
}
