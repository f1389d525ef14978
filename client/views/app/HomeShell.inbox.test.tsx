import { render, screen, waitFor, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { ClubSettings, InboxContents, User } from '../../core/records';
import { FEEDBACK_ADDRESS, HomeShell, INBOX_POLL_MS } from './HomeShell';
import { deferred, useFakeServer } from '../../test-support/fakeServer';
import { aMessage, aUser, someSettings } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';
import { useFakeShellBridge } from '../../test-support/shellBridge';
import { NOTIFICATION_ACTIVATED_EVENT } from '../../core/shell-bridge';
import { saveSession } from '../../core/session';
import { pngHead, useLogoAddresses } from '../../test-support/images';

const server = useFakeServer();
const logoAddresses = useLogoAddresses();
useEmptyStorage();

const NO_MESSAGES: InboxContents = { unread: 0, items: [] };

function shell(settings: ClubSettings | null = null) {
  return (
    <HomeShell
      user={aUser()}
      settings={settings}
      onRefreshSettings={() => {}}
      onLogout={() => {}}
    />
  );
}

function renderShell(inbox: InboxContents, fresh: User = aUser()) {
  server.on('GET /api/me', { body: fresh }).on('GET /api/messages', { body: inbox });
  return render(shell());
}

const inboxButton = () => screen.getByRole('button', { name: /^信箱/ });

async function openPanel(user: ReturnType<typeof userEvent.setup>) {
  await user.click(inboxButton());
  return screen.getByRole('dialog', { name: '我的信箱' });
}

describe('inbox badge', () => {
  it.each([
    { unread: 1, badge: '信箱1', name: '信箱，1 条未读' },
    { unread: 99, badge: '信箱99', name: '信箱，99 条未读' },
    { unread: 100, badge: '信箱99+', name: '信箱，100 条未读' },
    { unread: 0, badge: '信箱', name: '信箱' },
  ])(
    'unread $unread shows $badge and reads "$name"; the panel head shows the full count',
    async ({ unread, badge, name }) => {
      const user = userEvent.setup();
      renderShell({ unread, items: [aMessage()] });
      await waitFor(() => expect(server.requestsTo('GET /api/messages')).toHaveLength(1));
      await waitFor(() => expect(inboxButton()).toHaveAccessibleName(name));
      expect(inboxButton()).toHaveTextContent(new RegExp(`^${badge.replace('+', '\\+')}$`));

      const panel = await openPanel(user);
      await within(panel).findByText('周六集训');
      if (unread > 0) expect(within(panel).getByText(`${unread} 条未读`)).toBeInTheDocument();
      else expect(within(panel).queryByText(/条未读/)).toBeNull();
    },
  );
});

describe('inbox panel', () => {
  it('shows sender, scope and time, with "系统" and "全体消息" for missing values', async () => {
    const user = userEvent.setup();
    renderShell({
      unread: 0,
      items: [
        aMessage({ id: 1, sender_username: null, recipient_id: null, is_read: true }),
        aMessage({ id: 2, title: '私事', sender_username: 'wang', recipient_id: 7, is_read: true }),
      ],
    });
    const panel = await openPanel(user);
    expect(
      await within(panel).findByText('系统 · 全体消息 · 2025-03-01 09:30'),
    ).toBeInTheDocument();
    expect(within(panel).getByText('wang · 私信 · 2025-03-01 09:30')).toBeInTheDocument();
    expect(within(panel).getByText(`意见反馈邮箱：${FEEDBACK_ADDRESS}`)).toBeInTheDocument();
  });

  it('shows the empty tip when there is no message', async () => {
    const user = userEvent.setup();
    renderShell(NO_MESSAGES);
    const panel = await openPanel(user);
    expect(
      await within(panel).findByText('还没有消息，管理员的公告和私信会出现在这里'),
    ).toBeInTheDocument();
  });

  it.each([
    { unread: 2, headAfter: '1 条未读', badgeAfter: '信箱，1 条未读' },
    { unread: 0, headAfter: null, badgeAfter: '信箱' },
  ])(
    'marks an unread message read once; unread $unread then shows $badgeAfter',
    async ({ unread, headAfter, badgeAfter }) => {
      const user = userEvent.setup();
      server.on('POST /api/messages/1/read', { status: 204 });
      renderShell({ unread, items: [aMessage({ id: 1 })] });
      const panel = await openPanel(user);

      const item = await within(panel).findByRole('button', { name: /周六集训/ });
      await user.click(item);
      expect(within(panel).getByText('早上九点实验室集合')).toBeInTheDocument();
      await waitFor(() => expect(inboxButton()).toHaveAccessibleName(badgeAfter));
      if (headAfter) expect(within(panel).getByText(headAfter)).toBeInTheDocument();
      else expect(within(panel).queryByText(/条未读/)).toBeNull();

      await user.click(item);
      await user.click(item);
      expect(within(panel).getByText('早上九点实验室集合')).toBeInTheDocument();
      expect(server.requestsTo('POST /api/messages/1/read')).toHaveLength(1);
      expect(inboxButton()).toHaveAccessibleName(badgeAfter);
    },
  );

  it('sends one request for clicks made while marking is under way', async () => {
    const user = userEvent.setup();
    const answer = deferred<{ status: number }>();
    server.on('POST /api/messages/1/read', () => answer.promise);
    renderShell({ unread: 3, items: [aMessage({ id: 1 })] });
    const panel = await openPanel(user);
    const item = await within(panel).findByRole('button', { name: /周六集训/ });

    await user.click(item);
    await user.click(item);
    answer.resolve({ status: 204 });

    await waitFor(() => expect(inboxButton()).toHaveAccessibleName('信箱，2 条未读'));
    expect(server.requestsTo('POST /api/messages/1/read')).toHaveLength(1);
  });

  it('keeps a message unread when marking fails, and tries again on the next click', async () => {
    const user = userEvent.setup();
    server.on('POST /api/messages/1/read', { status: 500, body: { detail: 'boom' } });
    renderShell({ unread: 1, items: [aMessage({ id: 1 })] });
    const panel = await openPanel(user);
    const item = await within(panel).findByRole('button', { name: /周六集训/ });

    await user.click(item);
    await waitFor(() => expect(server.requestsTo('POST /api/messages/1/read')).toHaveLength(1));
    await user.click(item);
    await waitFor(() => expect(server.requestsTo('POST /api/messages/1/read')).toHaveLength(2));
    expect(inboxButton()).toHaveAccessibleName('信箱，1 条未读');
    expect(item).toHaveClass('unread');
  });

  it('expands one message at a time', async () => {
    const user = userEvent.setup();
    renderShell({
      unread: 0,
      items: [
        aMessage({ id: 1, is_read: true }),
        aMessage({ id: 2, title: '比赛报名', body: '周五截止', is_read: true }),
      ],
    });
    const panel = await openPanel(user);
    await user.click(await within(panel).findByRole('button', { name: /周六集训/ }));
    await user.click(within(panel).getByRole('button', { name: /比赛报名/ }));
    expect(within(panel).getByText('周五截止')).toBeInTheDocument();
    expect(within(panel).queryByText('早上九点实验室集合')).toBeNull();
  });

  it('opening the panel collapses the expanded message and reloads; the old list stays meanwhile', async () => {
    const user = userEvent.setup();
    renderShell({ unread: 0, items: [aMessage({ id: 1, is_read: true })] });
    let panel = await openPanel(user);
    await user.click(await within(panel).findByRole('button', { name: /周六集训/ }));
    expect(within(panel).getByText('早上九点实验室集合')).toBeInTheDocument();

    await user.click(document.querySelector('.inbox-mask')!);
    expect(screen.queryByRole('dialog')).toBeNull();
    const before = server.requestsTo('GET /api/messages').length;

    const reload = deferred<{ body: InboxContents }>();
    server.on('GET /api/messages', () => reload.promise);
    panel = await openPanel(user);
    expect(server.requestsTo('GET /api/messages')).toHaveLength(before + 1);
    expect(within(panel).getByRole('button', { name: /周六集训/ })).toHaveAttribute(
      'aria-expanded',
      'false',
    );
    expect(within(panel).queryByText('早上九点实验室集合')).toBeNull();

    reload.resolve({ body: { unread: 1, items: [aMessage({ id: 5, title: '新公告' })] } });
    expect(await within(panel).findByText('新公告')).toBeInTheDocument();
    expect(within(panel).queryByText('周六集训')).toBeNull();
  });

  it('closing the panel with its button makes no request', async () => {
    const user = userEvent.setup();
    renderShell(NO_MESSAGES);
    await openPanel(user);
    const before = server.requests.length;
    await user.click(inboxButton());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(server.requests).toHaveLength(before);
  });
});

describe('inbox poll', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] }));
  afterEach(() => vi.useRealTimers());

  it('loads at once, then every poll interval, and stops with the shell', async () => {
    const view = renderShell(NO_MESSAGES);
    const polls = () => server.requestsTo('GET /api/messages').length;
    expect(polls()).toBe(1);

    vi.advanceTimersByTime(INBOX_POLL_MS - 1);
    expect(polls()).toBe(1);
    vi.advanceTimersByTime(1);
    expect(polls()).toBe(2);

    view.unmount();
    vi.advanceTimersByTime(INBOX_POLL_MS * 3);
    expect(polls()).toBe(2);
  });

  it('applies a poll answer to the badge', async () => {
    let unread = 1;
    server.on('GET /api/messages', () => ({ body: { unread, items: [] } }));
    render(shell());
    await waitFor(() => expect(inboxButton()).toHaveAccessibleName('信箱，1 条未读'));
    unread = 4;
    vi.advanceTimersByTime(INBOX_POLL_MS);
    await waitFor(() => expect(inboxButton()).toHaveAccessibleName('信箱，4 条未读'));
  });
});

describe('desktop notifications of new notices', () => {
  const bridge = useFakeShellBridge();
  beforeEach(() => vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] }));
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const notifications = () =>
    bridge.invoke.mock.calls.filter(([command]) => command === 'notification.show');

  it('announces a notice the poll brings while the window is inactive, and not while it is active', async () => {
    saveSession('token-1', aUser(), true);
    const windowActive = vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    let items = [aMessage({ id: 1 })];
    server.on('GET /api/messages', () => ({ body: { unread: items.length, items } }));
    render(shell());
    await waitFor(() => expect(inboxButton()).toHaveAccessibleName('信箱，1 条未读'));
    expect(notifications()).toEqual([]);

    items = [aMessage({ id: 2, title: '比赛报名', body: '周五前报名' }), ...items];
    vi.advanceTimersByTime(INBOX_POLL_MS);
    // The poll's interval is faked, which Testing Library's waitFor relies on.
    await vi.waitFor(() => expect(notifications()).toHaveLength(1));
    expect(notifications()[0]).toEqual([
      'notification.show',
      { title: '比赛报名', body: '周五前报名' },
    ]);

    // Seen while active, a notice is never announced, not even at the next inactive poll.
    windowActive.mockReturnValue(true);
    items = [aMessage({ id: 3, title: '看到了' }), ...items];
    vi.advanceTimersByTime(INBOX_POLL_MS);
    await waitFor(() => expect(inboxButton()).toHaveAccessibleName('信箱，3 条未读'));
    windowActive.mockReturnValue(false);
    items = [aMessage({ id: 4, title: '设备检修', body: '' }), ...items];
    vi.advanceTimersByTime(INBOX_POLL_MS);
    await vi.waitFor(() => expect(notifications()).toHaveLength(2));
    expect(notifications()[1]).toEqual(['notification.show', { title: '设备检修', body: '' }]);
  });

  it('opens the inbox panel when the member activates a notification', async () => {
    renderShell({ unread: 1, items: [aMessage()] });
    await waitFor(() => expect(server.requestsTo('GET /api/messages')).toHaveLength(1));
    expect(screen.queryByRole('dialog', { name: '我的信箱' })).toBeNull();

    window.dispatchEvent(new Event(NOTIFICATION_ACTIVATED_EVENT));
    const panel = await screen.findByRole('dialog', { name: '我的信箱' });
    await within(panel).findByText('周六集训');
    expect(server.requestsTo('GET /api/messages')).toHaveLength(2);
  });
});

describe('header', () => {
  const bridge = useFakeShellBridge();

  it.each([
    { flags: { is_admin: true, is_counselor: true }, name: 'lin（管理员）' },
    { flags: { is_admin: false, is_counselor: true }, name: 'lin（辅导员）' },
    { flags: { is_admin: false, is_counselor: false }, name: 'lin' },
  ])('names the user with the role suffix: $name', async ({ flags, name }) => {
    renderShell(NO_MESSAGES, aUser(flags));
    expect(await screen.findByText(name)).toBeInTheDocument();
  });

  it('opens the feedback mail link through the shell', async () => {
    const user = userEvent.setup();
    renderShell(NO_MESSAGES);
    const feedback = screen.getByRole('button', { name: '意见反馈' });
    expect(feedback).toHaveAttribute('title', `意见反馈：${FEEDBACK_ADDRESS}`);
    await user.click(feedback);
    expect(bridge.invoke).toHaveBeenCalledWith('opener.open_url', {
      url: `mailto:${FEEDBACK_ADDRESS}`,
    });
  });

  it('says in a toast that the mail link could not be opened', async () => {
    const user = userEvent.setup();
    bridge.invoke.mockRejectedValue(new Error('failed to open mailto:'));
    renderShell(NO_MESSAGES);
    await user.click(screen.getByRole('button', { name: '意见反馈' }));
    expect(await screen.findByText(`无法打开：mailto:${FEEDBACK_ADDRESS}`)).toHaveAttribute(
      'role',
      'status',
    );
    expect(screen.getByRole('button', { name: '意见反馈' })).toBeInTheDocument();
  });

  it('shows the club name and logo from the settings, else the default name', async () => {
    const view = renderShell(NO_MESSAGES);
    server.on('GET /media/logo.png?v=1', { bytes: pngHead(64, 64) });
    view.rerender(shell(someSettings({ logo_url: '/media/logo.png', logo_updated_at: '1' })));
    expect(screen.getByText('齿轮社')).toBeInTheDocument();
    await waitFor(() =>
      expect(document.querySelector('.home-brand-logo')).toHaveAttribute('src', 'blob:logo/1'),
    );

    view.rerender(shell());
    expect(screen.getByText('Gearloom')).toBeInTheDocument();
    expect(document.querySelector('.home-brand-logo')).toBeNull();
    expect(logoAddresses.revoked).toEqual(['blob:logo/1']);
  });
});
