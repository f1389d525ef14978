import { useEffect, useState } from 'preact/hooks';
import { isOffline } from '../../core/api-client';

/** Tells the member that the network is gone; it retries nothing itself. */
export function OfflineBar() {
  const [offline, setOffline] = useState(isOffline);

  useEffect(() => {
    const lost = () => setOffline(true);
    const back = () => setOffline(false);
    window.addEventListener('offline', lost);
    window.addEventListener('online', back);
    return () => {
      window.removeEventListener('offline', lost);
      window.removeEventListener('online', back);
    };
  }, []);

  // The region stays in the document, empty while online: screen readers announce a change
  // inside a live region they already know, not a region that arrives with its text.
  return (
    <div class="offline-bar" role="status" aria-live="polite">
      {offline && (
        <>
          <span class="offline-icon" aria-hidden="true">
            ⚠
          </span>
          <span class="offline-text">
            网络已断开：请检查 Wi-Fi / 网线；已填写的内容不会丢，恢复联网后点「重试」即可继续
          </span>
          <button
            type="button"
            class="offline-retry"
            onClick={() => {
              if (!isOffline()) setOffline(false);
            }}
          >
            重新检测
          </button>
        </>
      )}
    </div>
  );
}
