import { useCallback } from 'preact/hooks';
import { openExternalUrl } from '../../core/shell-bridge';
import { useToast } from './useToast';

/**
 * Hands an address to the system's default handler; when that fails (no mail program, no
 * browser) a toast says so. Answers the toast's text and the opener.
 */
export function useUrlOpener(): [string, (url: string) => void] {
  const [toastText, showToast] = useToast();
  const open = useCallback(
    (url: string) => {
      openExternalUrl(url).catch(() => showToast(`无法打开：${url}`));
    },
    [showToast],
  );
  return [toastText, open];
}
