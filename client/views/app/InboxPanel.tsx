import type { InboxContents, InboxMessage } from '../../core/records';
import { formatDateTime } from '../../core/format';
import { useRef } from 'preact/hooks';
import { SkeletonCard } from '../common/Skeletons';
import { useDialogFocus } from '../common/useDialogFocus';

/**
 * The drop-down inbox under the header. It behaves as a modal dialog: focus moves into it, Tab
 * stays inside, and Escape closes it as a click on its mask does.
 */
export function InboxPanel({
  inbox,
  expandedMessageId,
  feedbackAddress,
  onOpenMessage,
  onClose,
}: {
  inbox: InboxContents | null;
  expandedMessageId: number | null;
  feedbackAddress: string;
  onOpenMessage: (message: InboxMessage) => void;
  onClose: () => void;
}) {
  const unread = inbox?.unread ?? 0;
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(panel, onClose);
  return (
    <>
      <div class="inbox-mask" onClick={onClose} />
      <div
        ref={panel}
        class="inbox-panel"
        role="dialog"
        aria-modal="true"
        aria-label="我的信箱"
        tabIndex={-1}
      >
        <div class="inbox-head">
          <span>我的信箱</span>
          {unread > 0 && <span class="inbox-head-unread">{unread} 条未读</span>}
        </div>
        <div class="inbox-list">
          {inbox === null ? (
            <SkeletonCard />
          ) : inbox.items.length === 0 ? (
            <div class="empty-tip">还没有消息，管理员的公告和私信会出现在这里</div>
          ) : (
            inbox.items.map((message) => (
              <InboxItem
                key={message.id}
                message={message}
                expanded={message.id === expandedMessageId}
                onOpen={() => onOpenMessage(message)}
              />
            ))
          )}
        </div>
        <div class="inbox-footer">意见反馈邮箱：{feedbackAddress}</div>
      </div>
    </>
  );
}

function InboxItem({
  message,
  expanded,
  onOpen,
}: {
  message: InboxMessage;
  expanded: boolean;
  onOpen: () => void;
}) {
  const sender = message.sender_username || '系统';
  const scope = message.recipient_id == null ? '全体消息' : '私信';
  return (
    <button
      type="button"
      class={message.is_read ? 'inbox-item' : 'inbox-item unread'}
      aria-expanded={expanded}
      onClick={onOpen}
    >
      <span class="inbox-item-title">
        {!message.is_read && <span class="inbox-unread-dot" aria-hidden="true" />}
        {message.title}
      </span>
      <span class="inbox-item-sub">
        {sender} · {scope} · {formatDateTime(message.created_at)}
      </span>
      {expanded && <span class="inbox-item-body">{message.body}</span>}
    </button>
  );
}
