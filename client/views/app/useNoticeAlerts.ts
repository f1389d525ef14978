import { useLayoutEffect, useRef } from 'preact/hooks';
import { noticesToAnnounce, type SeenNotices } from '../../core/notice-alerts';
import type { InboxContents } from '../../core/records';
import { loadToken } from '../../core/session';
import { showDesktopNotification } from '../../core/shell-bridge';

/**
 * Announces on the desktop the notices each inbox answer brings while the window is not the
 * active one. What was seen is kept for as long as the signed-in frame is shown.
 */
export function useNoticeAlerts(inbox: InboxContents | null): void {
  const seen = useRef<SeenNotices>(null);
  // Decided as the answer is applied, so the window's state is the one it arrived in.
  useLayoutEffect(() => {
    if (!inbox) return;
    const answer = noticesToAnnounce(seen.current, {
      items: inbox.items,
      // Follows the native window's activation in the shell's web view.
      windowActive: document.hasFocus(),
      signedIn: loadToken() !== null,
    });
    seen.current = answer.seen;
    if (answer.alert) showDesktopNotification(answer.alert.title, answer.alert.body);
  }, [inbox]);
}
