import { render, screen, waitFor } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { initSessionStore, loadToken, loadUser, saveSession } from '../../core/session';
import { AppRoot } from './AppRoot';
import { deferred, unreachable, useFakeServer } from '../../test-support/fakeServer';
import { aUser, someSettings } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';
import { restoreNetworkStatus, setNetworkStatus } from '../../test-support/network';

const server = useFakeServer();
useEmptyStorage();
afterEach(restoreNetworkStatus);

const loginCard = () => screen.findByRole('button', { name: '登 录' });
const homeFrame = () => screen.findByRole('tablist', { name: '主导航' });

function emptyInbox() {
  server.on('GET /api/messages', { body: { unread: 0, items: [] } });
}

describe('start', () => {
  it.each([
    { stored: 'a token without a user', seed: () => sessionStorage.setItem('glm.token', 't1') },
    {
      stored: 'a user without a token',
      seed: () => localStorage.setItem('glm.user', JSON.stringify(aUser())),
    },
    { stored: 'nothing', seed: () => {} },
  ])('$stored shows the login card in the first frame and never asks for the user', ({ seed }) => {
    seed();
    server.on('GET /api/settings', () => new Promise(() => {}));
    render(<AppRoot />);
    expect(screen.getByRole('button', { name: '登 录' })).toBeInTheDocument();
    expect(screen.queryByRole('status', { name: '加载中' })).toBeNull();
    expect(server.requestsTo('GET /api/me')).toHaveLength(0);
  });

  it('shows only the spinner while the stored session is checked, then the fresh user', async () => {
    saveSession('t1', aUser({ username: 'stored' }), true);
    const me = deferred<{ body: unknown }>();
    server.on('GET /api/me', () => me.promise);
    emptyInbox();
    render(<AppRoot />);

    expect(screen.getByRole('status', { name: '加载中' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '登 录' })).toBeNull();

    me.resolve({ body: aUser({ username: 'fresh' }) });
    await homeFrame();
    expect(screen.getByText('fresh')).toBeInTheDocument();
    expect(screen.queryByRole('status', { name: '加载中' })).toBeNull();
  });

  it('an expired token answered 401 clears the session and shows the login card', async () => {
    saveSession('old', aUser(), true);
    server.on('GET /api/me', { status: 401, body: { detail: '登录已过期' } });
    render(<AppRoot />);
    expect(await loginCard()).toBeInTheDocument();
    expect(loadToken()).toBeNull();
    expect(loadUser()).toBeNull();
  });

  it('without a connection works on with the stored user under the offline bar', async () => {
    saveSession('t1', aUser({ username: 'stored' }), true);
    setNetworkStatus(false);
    server.on('GET /api/me', unreachable).on('GET /api/settings', unreachable);
    server.on('GET /api/messages', unreachable);
    render(<AppRoot />);

    await homeFrame();
    expect(screen.getByText('stored')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent(/^⚠网络已断开/);
  });
});

describe('theme', () => {
  it('applies the defaults at start and the club settings when they arrive', async () => {
    const settings = deferred<{ body: unknown }>();
    server.on('GET /api/settings', () => settings.promise);
    render(<AppRoot />);
    await loginCard();
    const brand = () => document.documentElement.style.getPropertyValue('--brand');
    await waitFor(() => expect(brand()).toBe('#0B57D0'));
    expect(document.title).toBe('Gearloom');

    settings.resolve({ body: someSettings({ club_name: '齿轮社', theme_color: '#b00020' }) });
    await waitFor(() => expect(document.title).toBe('齿轮社'));
    expect(brand()).toBe('#B00020');
    expect(screen.getByRole('heading', { name: '齿轮社' })).toBeInTheDocument();
  });

  it('settings saved in the console restyle the running client at once', async () => {
    const admin = aUser({ username: 'admin', is_admin: true });
    saveSession('t1', admin, true);
    server.on('GET /api/me', { body: admin });
    server.on('GET /api/settings', { body: someSettings({ club_name: '齿轮社' }) });
    emptyInbox();
    for (const route of ['GET /api/unlock-requests', 'GET /api/unlock-requests?status=pending']) {
      server.on(route, { body: [] });
    }
    server.on('GET /api/projects/mine', { body: { items: [], total: 0 } });
    server.on('GET /api/zongce/counselors', { body: [] });
    server.on('PUT /api/settings', { body: {} });
    const user = userEvent.setup();
    render(<AppRoot />);
    await homeFrame();
    await waitFor(() => expect(document.title).toBe('齿轮社'));
    await user.click(screen.getByRole('tab', { name: '我的' }));
    await user.click(await screen.findByRole('tab', { name: '基础设置' }));

    const name = await screen.findByRole('textbox', { name: '社团名称（登录页与客户端标题）' });
    await waitFor(() => expect(name).toHaveValue('齿轮社'));
    await user.clear(name);
    await user.type(name, '星火社');
    const colour = screen.getByRole('textbox', { name: '主题色（#RRGGBB）' });
    await user.clear(colour);
    await user.type(colour, '#146c2e');
    server.on('GET /api/settings', {
      body: someSettings({ club_name: '星火社', theme_color: '#146c2e' }),
    });
    await user.click(screen.getByRole('button', { name: '保存设置' }));

    await waitFor(() => expect(document.title).toBe('星火社'));
    const style = document.documentElement.style;
    expect(style.getPropertyValue('--brand')).toBe('#146C2E');
    expect(style.getPropertyValue('--brand-dark')).toBe('#105424');
    expect(screen.getByRole('banner')).toHaveTextContent('星火社');
  });

  it.each([
    { theme_color: 42, title: 'Gearloom' },
    { theme_color: ['#b00020'], title: 'Gearloom' },
    { theme_color: 'transparent', title: '齿轮社' },
    { theme_color: 'url(http://elsewhere.example/x)', title: '齿轮社' },
  ])(
    'a remembered member reaches the home frame in the default colour when the colour is $theme_color',
    async ({ theme_color, title }) => {
      saveSession('t1', aUser(), true);
      server.on('GET /api/me', { body: aUser() });
      server.on('GET /api/settings', {
        body: { ...someSettings({ club_name: '齿轮社' }), theme_color },
      });
      emptyInbox();
      render(<AppRoot />);
      await homeFrame();
      await waitFor(() => expect(document.title).toBe(title));
      expect(document.documentElement.style.getPropertyValue('--brand')).toBe('#0B57D0');
    },
  );
});

describe('sign-out and sign-in', () => {
  async function openHomeSignedIn() {
    saveSession('t1', aUser(), true);
    server.on('GET /api/me', { body: aUser() });
    emptyInbox();
    render(<AppRoot />);
    await homeFrame();
  }

  it('signing out sends nothing; a new sign-in starts on the library tab, inbox closed', async () => {
    const user = userEvent.setup();
    await openHomeSignedIn();
    await user.click(screen.getByRole('tab', { name: '综测' }));
    await user.click(screen.getByRole('button', { name: /^信箱/ }));
    expect(screen.getByRole('dialog', { name: '我的信箱' })).toBeInTheDocument();

    const sent = server.requests.length;
    await user.click(screen.getByRole('button', { name: '退出登录' }));
    expect(await loginCard()).toBeInTheDocument();
    expect(server.requests).toHaveLength(sent);
    expect(loadToken()).toBeNull();

    server.on('POST /api/auth/login', { body: { token: 't2', user: aUser() } });
    await user.type(screen.getByLabelText('用户名'), 'lin');
    await user.type(screen.getByLabelText('密码'), 'secret');
    await user.click(screen.getByRole('button', { name: '登 录' }));

    await homeFrame();
    expect(screen.getByRole('tab', { name: '作品库' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(loadToken()).toBe('t2');
  });

  it('a remembered token the shell cannot forget is told on the login card until the next sign-in', async () => {
    const user = userEvent.setup();
    let stored: string | null = null;
    let locked = true;
    const keyring = {
      read: async () => stored,
      write: async (token: string) => {
        stored = token;
        return true;
      },
      remove: async () => {
        if (locked) throw new Error('the keyring is locked and still holds the token');
        stored = null;
      },
    };
    await initSessionStore({ tokenVault: keyring });
    try {
      await openHomeSignedIn();
      await user.click(screen.getByRole('button', { name: '退出登录' }));
      expect(await loginCard()).toBeInTheDocument();
      expect(loadToken()).toBeNull();
      expect(await screen.findByRole('alert')).toHaveTextContent(
        '已退出登录，但未能从系统钥匙环中清除记住的登录信息；下次启动时将再次清除',
      );

      server.on('POST /api/auth/login', { body: { token: 't2', user: aUser() } });
      await user.type(screen.getByLabelText('用户名'), 'lin');
      await user.type(screen.getByLabelText('密码'), 'secret');
      await user.click(screen.getByRole('button', { name: '登 录' }));
      await homeFrame();
      locked = false;
      await user.click(screen.getByRole('button', { name: '退出登录' }));
      expect(await loginCard()).toBeInTheDocument();
      await waitFor(() => expect(stored).toBeNull());
      expect(screen.queryByRole('alert')).toBeNull();
    } finally {
      await initSessionStore({ tokenVault: null });
    }
  });

  it('a 401 to a later request returns to the login card', async () => {
    const user = userEvent.setup();
    await openHomeSignedIn();

    server.on('GET /api/messages', { status: 401, body: { detail: '登录已过期' } });
    await user.click(screen.getByRole('button', { name: /^信箱/ }));
    expect(await loginCard()).toBeInTheDocument();
    expect(loadToken()).toBeNull();
  });
});
