import { act, render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { OfflineBar } from './OfflineBar';
import {
  announceNetworkStatus,
  restoreNetworkStatus,
  setNetworkStatus,
} from '../../test-support/network';

const OFFLINE_TEXT =
  '网络已断开：请检查 Wi-Fi / 网线；已填写的内容不会丢，恢复联网后点「重试」即可继续';

afterEach(restoreNetworkStatus);

describe('OfflineBar', () => {
  it('fills its polite status region while the platform reports no network', () => {
    setNetworkStatus(true);
    render(<OfflineBar />);
    const region = screen.getByRole('status');
    expect(region).toHaveAttribute('aria-live', 'polite');
    expect(region).toBeEmptyDOMElement();

    act(() => announceNetworkStatus(false));
    expect(screen.getByRole('status')).toBe(region);
    expect(region).toHaveTextContent(OFFLINE_TEXT);
    expect(region).toHaveTextContent('⚠');

    act(() => announceNetworkStatus(true));
    expect(region).toBeEmptyDOMElement();
  });

  it('"重新检测" hides the bar only when the network is back', async () => {
    const user = userEvent.setup();
    setNetworkStatus(false);
    render(<OfflineBar />);
    const retry = screen.getByRole('button', { name: '重新检测' });

    await user.click(retry);
    expect(screen.getByText(OFFLINE_TEXT)).toBeInTheDocument();

    setNetworkStatus(true);
    await user.click(retry);
    expect(screen.queryByText(OFFLINE_TEXT)).toBeNull();
  });
});
