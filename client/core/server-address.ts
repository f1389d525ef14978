import { trimText } from './format';

/** The server editor's error for an address the client could not send a request to. */
export const SERVER_ADDRESS_RULE_TEXT = '请输入以 http:// 或 https:// 开头的服务器地址';

const WEB_SCHEME = /^https?:\/\//i;

/**
 * Whether the typed text, trimmed, is an `http://` or `https://` address with a host: the only
 * kind every request can be sent to.
 */
export function isServerAddress(typed: string): boolean {
  const text = trimText(typed);
  if (!WEB_SCHEME.test(text)) return false;
  try {
    return new URL(text).hostname !== '';
  } catch {
    return false;
  }
}
