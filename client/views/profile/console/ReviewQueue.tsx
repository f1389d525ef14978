import type { ComponentChildren } from 'preact';
import { LoadedList } from '../../common/LoadedList';
import { ItemLine, ProfileItem, ReqUser } from '../ProfileItem';

/** How a queue shows one waiting item and names its two decisions. */
export interface QueueRow {
  title: string;
  /** The person beside the title ("申请人：…", "上传者：…"). */
  person: string;
  line: ComponentChildren;
}

/** A queue of items waiting for a decision ("解锁审批", "作品审核"), each approved or sent back. */
export function ReviewQueue<T extends { id: number }>({
  items,
  quiet,
  busy,
  emptyText,
  approveText,
  rejectText,
  describe,
  onApprove,
  onReject,
}: {
  items: T[] | undefined;
  quiet: boolean;
  busy: boolean;
  emptyText: string;
  approveText: string;
  rejectText: string;
  describe: (item: T) => QueueRow;
  onApprove: (item: T) => void;
  onReject: (item: T) => void;
}) {
  return (
    <LoadedList
      items={items}
      quiet={quiet}
      emptyText={emptyText}
      row={(item) => {
        const { title, person, line } = describe(item);
        return (
          <ProfileItem
            key={item.id}
            title={
              <>
                {title} <ReqUser>{person}</ReqUser>
              </>
            }
          >
            <ItemLine>{line}</ItemLine>
            <div class="review-actions">
              <button
                type="button"
                class="btn-primary btn-small"
                disabled={busy}
                onClick={() => onApprove(item)}
              >
                {approveText}
              </button>
              <button
                type="button"
                class="btn-ghost btn-small btn-danger"
                disabled={busy}
                onClick={() => onReject(item)}
              >
                {rejectText}
              </button>
            </div>
          </ProfileItem>
        );
      }}
    />
  );
}
