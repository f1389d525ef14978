import { render, screen, waitFor, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { HomeShell } from './HomeShell';
import { useFakeServer } from '../../test-support/fakeServer';
import { aMessage, aUser } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';

const server = useFakeServer();
useEmptyStorage();

describe('inbox panel from the keyboard', () => {
  it('takes focus, keeps Tab among its messages, closes on Escape and returns focus to "信箱"', async () => {
    const user = userEvent.setup();
    server.on('GET /api/me', { body: aUser() }).on('GET /api/messages', {
      body: {
        unread: 0,
        items: [aMessage({ id: 1, title: '周六集训' }), aMessage({ id: 2, title: '器材借用' })],
      },
    });
    render(
      <HomeShell user={aUser()} settings={null} onRefreshSettings={() => {}} onLogout={() => {}} />,
    );
    await waitFor(() => expect(server.requestsTo('GET /api/messages')).toHaveLength(1));
    const inboxButton = screen.getByRole('button', { name: /^信箱/ });
    inboxButton.focus();

    await user.keyboard('{Enter}');
    const panel = screen.getByRole('dialog', { name: '我的信箱' });
    expect(panel).toHaveAttribute('aria-modal', 'true');
    const first = await within(panel).findByRole('button', { name: /周六集训/ });
    const second = within(panel).getByRole('button', { name: /器材借用/ });
    expect(first).toHaveFocus();
    await user.tab();
    expect(second).toHaveFocus();
    await user.tab();
    expect(first).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(inboxButton).toHaveFocus();
  });
});
