import { useCallback, useEffect, useRef } from 'preact/hooks';
import { listInbox, markMessageRead } from '../../core/api/messages';
import type { InboxContents, InboxMessage } from '../../core/records';
import { useLoad } from '../common/useLoad';

/**
 * The signed-in member's inbox: loaded at once and then every `pollMs`, reloaded on demand.
 * Where loads cross, the one started last applies; none applies once the owner is gone.
 * Failures leave the held inbox as it was.
 */
export function useInbox(pollMs: number): {
  inbox: InboxContents | null;
  refresh: () => void;
  markRead: (message: InboxMessage) => void;
} {
  const { data: inbox, reload, update } = useLoad(listInbox, []);
  const marking = useRef(new Set<number>());

  const refresh = useCallback(() => void reload(), [reload]);

  useEffect(() => {
    const timer = setInterval(refresh, pollMs);
    return () => clearInterval(timer);
  }, [refresh, pollMs]);

  const markRead = useCallback(
    (message: InboxMessage) => {
      if (message.is_read || marking.current.has(message.id)) return;
      marking.current.add(message.id);
      markMessageRead(message.id)
        .then(
          () => update((held) => held && withMessageRead(held, message.id)),
          () => {},
        )
        .finally(() => marking.current.delete(message.id));
    },
    [update],
  );

  return { inbox: inbox ?? null, refresh, markRead };
}

/** Marks one held message read and lowers the count, once and never below 0. */
function withMessageRead(inbox: InboxContents, id: number): InboxContents {
  const target = inbox.items.find((item) => item.id === id);
  if (target?.is_read) return inbox;
  return {
    ...inbox,
    unread: Math.max(0, inbox.unread - 1),
    items: inbox.items.map((item) => (item.id === id ? { ...item, is_read: true } : item)),
  };
}
