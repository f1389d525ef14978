import { oneLineExcerpt } from './format';
import type { InboxMessage } from './records';

/** What the desktop shows for notices that arrived while the member looked elsewhere. */
export interface NoticeAlert {
  title: string;
  body: string;
}

/** The ids of the notices known in this run; null until the first inbox after signing in. */
export type SeenNotices = ReadonlySet<number> | null;

export interface InboxMoment {
  items: readonly InboxMessage[];
  /** The client's window is the active window: the member sees the badge change. */
  windowActive: boolean;
  signedIn: boolean;
}

export const NOTICE_BODY_MAX = 120;

export const severalNoticesTitle = (count: number) => `你有 ${count} 条新消息`;

/**
 * Which notices of an inbox answer the desktop announces, and what is known afterwards. The first
 * answer after signing in only learns what is there; after that, unread notices never seen in this
 * run are announced, one notification for the lot, unless the window is active (then the member
 * sees them and they count as seen). Signed out, nothing is announced and everything is forgotten.
 */
export function noticesToAnnounce(
  seen: SeenNotices,
  { items, windowActive, signedIn }: InboxMoment,
): { seen: SeenNotices; alert: NoticeAlert | null } {
  if (!signedIn) return { seen: null, alert: null };
  const known = new Set(seen ?? []);
  const fresh = items.filter((item) => !known.has(item.id) && !item.is_read);
  for (const item of items) known.add(item.id);
  if (seen === null || windowActive || fresh.length === 0) return { seen: known, alert: null };
  return { seen: known, alert: alertFor(fresh) };
}

function alertFor(fresh: readonly InboxMessage[]): NoticeAlert {
  if (fresh.length === 1) {
    const [notice] = fresh;
    return { title: notice.title, body: oneLineExcerpt(notice.body, NOTICE_BODY_MAX) };
  }
  const titles = fresh.map((notice) => notice.title).join('、');
  return {
    title: severalNoticesTitle(fresh.length),
    body: oneLineExcerpt(titles, NOTICE_BODY_MAX),
  };
}
