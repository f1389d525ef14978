import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { InboxContents, InboxMessage } from '../../core/records';
import { listInbox, markMessageRead } from '../../core/api/messages';

/**
 * The signed-in member's inbox: loaded at once and then every `pollMs`, reloaded on demand.
 * Answers are applied in the order they arrive and dropped once the owner is gone; failures
 * leave the held inbox as it was.
 */
export function useInbox(pollMs: number): {
  inbox: InboxContents | null;
  refresh: () => void;
  markRead: (message: InboxMessage) => void;
} {
  const [inbox, setInbox] = useState<InboxContents | null>(null);
  const shown = useRef(true);
  const marking = useRef(new Set<number>());

  const refresh = useCallback(() => {
    listInbox().then(
      (answer) => {
        if (shown.current) setInbox(answer);
      },
      () => {},
    );
  }, []);

  useEffect(() => {
    shown.current = true;
    refresh();
    const timer = setInterval(refresh, pollMs);
    return () => {
      shown.current = false;
      clearInterval(timer);
    };
  }, [refresh, pollMs]);

  const markRead = useCallback((message: InboxMessage) => {
    if (message.is_read || marking.current.has(message.id)) return;
    marking.current.add(message.id);
    markMessageRead(message.id)
      .then(
        () => {
          if (shown.current) setInbox((held) => held && withMessageRead(held, message.id));
        },
        () => {},
      )
      .finally(() => marking.current.delete(message.id));
  }, []);

  return { inbox, refresh, markRead };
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
