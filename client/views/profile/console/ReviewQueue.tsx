import type { ComponentChildren } from 'preact';
import { reviewProject } from '../../../core/api/projects';
import { reviewUnlockRequest } from '../../../core/api/unlock';
import type { ReviewVerb } from '../../../core/records';
import { LoadedList } from '../../common/LoadedList';
import type { NextRowFocus } from '../../common/useNextRowFocus';
import { requestTitle } from '../MyLists';
import { ItemLine, ProfileItem, ReqUser } from '../ProfileItem';
import type { AdminLists } from './adminLists';

/** How a queue shows one waiting item. */
interface QueueRow {
  id: number;
  title: string;
  /** The person beside the title ("申请人：…", "上传者：…"). */
  person: string;
  line: ComponentChildren;
  /** The title `RejectDialog` names. */
  rejectTitle: string;
}

/** One queue of items waiting for a decision: where its items are, how they read, how they are decided. */
interface ReviewQueueKind {
  /** The queue's rows, undefined until it is loaded. */
  rows: (lists: AdminLists) => QueueRow[] | undefined;
  emptyText: string;
  approveText: string;
  rejectText: string;
  review: (id: number, verb: ReviewVerb, reason: string) => Promise<void>;
}

export type QueueKind = 'unlock' | 'project';

/** The console's two review queues, "解锁审批" and "作品审核", by kind. */
export const REVIEW_QUEUES: Readonly<Record<QueueKind, ReviewQueueKind>> = {
  unlock: {
    rows: (lists) =>
      lists.pendingUnlocks?.map((request) => ({
        id: request.id,
        title: requestTitle(request),
        person: `申请人：${request.requester_username || '—'}`,
        line: `理由：${request.reason || '—'}`,
        rejectTitle: request.project_title ?? '',
      })),
    emptyText: '暂无待审批的解锁申请，喝口水休息下 ☕',
    approveText: '通过',
    rejectText: '拒绝',
    review: reviewUnlockRequest,
  },
  project: {
    rows: (lists) =>
      lists.pendingWorks?.map((work) => ({
        id: work.id,
        title: work.title,
        person: `上传者：${work.owner_username || '—'}`,
        line: work.intro || '—',
        rejectTitle: work.title,
      })),
    emptyText: '暂无待审核的作品，新上传的作品会自动出现在这里',
    approveText: '通过上架',
    rejectText: '打回',
    review: reviewProject,
  },
};

/**
 * A queue of items waiting for a decision, each approved or sent back; after a decision the
 * keyboard goes on from the next item (`rowFocus`). `heading` names the queue for screen readers.
 */
export function ReviewQueue({
  queue,
  heading,
  lists,
  quiet,
  busy,
  rowFocus,
  onApprove,
  onReject,
}: {
  queue: ReviewQueueKind;
  heading: string;
  lists: AdminLists;
  quiet: boolean;
  busy: boolean;
  rowFocus: NextRowFocus<number>;
  onApprove: (id: number) => void;
  /** Opens the dialog asking why, naming the item by `title`. */
  onReject: (id: number, title: string) => void;
}) {
  return (
    <>
      <h3 class="visually-hidden" ref={rowFocus.heading} tabIndex={-1}>
        {heading}
      </h3>
      <LoadedList
        items={queue.rows(lists)}
        quiet={quiet}
        emptyText={queue.emptyText}
        row={({ id, title, person, line, rejectTitle }) => (
          <ProfileItem
            key={id}
            title={
              <>
                {title} <ReqUser>{person}</ReqUser>
              </>
            }
          >
            <ItemLine>{line}</ItemLine>
            <div class="review-actions">
              <button
                ref={rowFocus.firstAction(id)}
                type="button"
                class="btn-primary btn-small"
                disabled={busy}
                aria-label={`${queue.approveText}：${title}`}
                onClick={() => onApprove(id)}
              >
                {queue.approveText}
              </button>
              <button
                type="button"
                class="btn-ghost btn-small btn-danger"
                disabled={busy}
                aria-label={`${queue.rejectText}：${title}`}
                onClick={() => onReject(id, rejectTitle)}
              >
                {queue.rejectText}
              </button>
            </div>
          </ProfileItem>
        )}
      />
    </>
  );
}
