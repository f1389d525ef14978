import { render, screen, waitFor } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { getServerBase, initSessionStore, loadRemember, loadToken } from '../../core/session';
import { LoginView } from './LoginView';
import { deferred, unreachable, useFakeServer } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';
import { useFakeShellBridge } from '../../test-support/shellBridge';
import { pngHead, useLogoAddresses } from '../../test-support/images';
import { LOGO_FETCH_MAX_BYTES } from '../../core/logo-image';

const server = useFakeServer();
useEmptyStorage();
useLogoAddresses();

const UNREACHABLE_TEXT =
  '连不上服务器。若你在社团/实验室局域网内测，请点下方「服务器设置」，把地址改成发起人提供的 http://<内网IP>:8000';

function renderLogin(onAuthed = vi.fn()) {
  render(<LoginView settings={null} onAuthed={onAuthed} />);
  return { user: userEvent.setup(), onAuthed };
}

async function fillCredentials(user: ReturnType<typeof userEvent.setup>, name = 'lin') {
  await user.type(screen.getByLabelText('用户名'), name);
  await user.type(screen.getByLabelText('密码'), ' pass word ');
}

const submitButton = () => screen.getByRole('button', { name: /^(登 录|注 册|请稍候…)$/ });

describe('card', () => {
  it('starts the keyboard in the user-name field', () => {
    renderLogin();
    expect(screen.getByLabelText('用户名')).toHaveFocus();
  });

  it('without settings shows the default name, welcome text and the "G" badge', () => {
    renderLogin();
    expect(screen.getByRole('heading', { name: 'Gearloom' })).toBeInTheDocument();
    expect(screen.getByText('机器人竞赛项目知识传承平台')).toBeInTheDocument();
    expect(document.querySelector('.logo-badge')).toHaveTextContent('G');
  });

  const clubSettings = (logo_url: string) => ({
    club_name: '齿轮社',
    theme_color: '#B00020',
    welcome_text: '欢迎回来',
    logo_url,
    logo_updated_at: '2025-01-01T08:00:00',
  });

  it('shows the club logo, name and welcome text from the settings', async () => {
    server.on('GET /media/logo.png?v=2025-01-01T08%3A00%3A00', { bytes: pngHead(512, 512) });
    render(<LoginView settings={clubSettings('/media/logo.png')} onAuthed={() => {}} />);
    expect(screen.getByRole('heading', { name: '齿轮社' })).toBeInTheDocument();
    expect(screen.getByText('欢迎回来')).toBeInTheDocument();
    await waitFor(() =>
      expect(document.querySelector('img.logo-badge.logo-img')).toHaveAttribute(
        'src',
        'blob:logo/1',
      ),
    );
    const [fetched] = server.requestsTo('GET /media/logo.png?v=2025-01-01T08%3A00%3A00');
    expect(fetched.url).toBe('http://127.0.0.1:8000/media/logo.png?v=2025-01-01T08%3A00%3A00');
    expect(fetched.headers.get('Authorization')).toBeNull();
  });

  it.each([
    ['declares more pixels than the limit', pngHead(20000, 20000)],
    ['is larger than the fetch limit', new Uint8Array(LOGO_FETCH_MAX_BYTES + 1)],
    ['is no image', new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>')],
  ])('keeps the "G" badge for a logo that %s', async (_, bytes) => {
    server.on('GET /media/logo.png?v=2025-01-01T08%3A00%3A00', { bytes });
    render(<LoginView settings={clubSettings('/media/logo.png')} onAuthed={() => {}} />);
    await waitFor(() => expect(server.requests).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(document.querySelector('img.logo-badge')).toBeNull();
    expect(document.querySelector('.logo-badge')).toHaveTextContent('G');
  });

  it('never fetches a logo the address would place on another host', async () => {
    render(<LoginView settings={clubSettings('@evil.example/x.png')} onAuthed={() => {}} />);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(server.requests).toEqual([]);
    expect(document.querySelector('.logo-badge')).toHaveTextContent('G');
  });

  it('shows the remember box only on the "登录" tab, ticked from the stored choice', async () => {
    localStorage.setItem('glm.remember', '0');
    const { user } = renderLogin();
    expect(screen.getByRole('checkbox', { name: '记住登录态' })).not.toBeChecked();
    await user.click(screen.getByRole('tab', { name: '注册' }));
    expect(screen.queryByRole('checkbox', { name: '记住登录态' })).toBeNull();
    expect(screen.getByLabelText('学号')).toHaveAttribute('placeholder', '请输入学号（选填）');
    expect(screen.getByLabelText(/邀请码/)).toBeRequired();
  });
});

describe('sign-in', () => {
  it.each([{ remember: true }, { remember: false }])(
    'stores the session with remember $remember and hands the user over',
    async ({ remember }) => {
      const me = aUser();
      server.on('POST /api/auth/login', { body: { token: 'tok', user: me } });
      const { user, onAuthed } = renderLogin();
      await fillCredentials(user, '  lin ');
      if (!remember) await user.click(screen.getByRole('checkbox', { name: '记住登录态' }));
      await user.click(submitButton());

      await waitFor(() => expect(onAuthed).toHaveBeenCalledWith(me));
      expect(server.requestsTo('POST /api/auth/login')[0].body).toEqual({
        username: 'lin',
        password: ' pass word ',
      });
      expect(loadToken()).toBe('tok');
      expect(loadRemember()).toBe(remember);
    },
  );

  it('when the keyring does not take the token, says so on the card and goes on for this run', async () => {
    const written: string[] = [];
    await initSessionStore({
      tokenVault: {
        read: async () => null,
        write: async (token) => (written.push(token), false),
        remove: async () => {},
      },
    });
    try {
      const me = aUser();
      server.on('POST /api/auth/login', { body: { token: 'tok', user: me } });
      const { user, onAuthed } = renderLogin();
      await fillCredentials(user);
      await user.click(submitButton());

      expect(await screen.findByRole('alert')).toHaveTextContent(
        '系统钥匙环不可用，本次登录不会被记住',
      );
      expect(written).toEqual(['tok']);
      expect(onAuthed).not.toHaveBeenCalled();
      expect(sessionStorage.getItem('glm.token')).toBe('tok');
      expect(loadToken()).toBe('tok');
      await user.click(screen.getByRole('button', { name: '继续' }));
      expect(onAuthed).toHaveBeenCalledWith(me);
    } finally {
      await initSessionStore({ tokenVault: null });
    }
  });

  it('ignores a second submit while busy and shows "请稍候…"', async () => {
    const answer = deferred<{ body: unknown }>();
    server.on('POST /api/auth/login', () => answer.promise);
    const { user, onAuthed } = renderLogin();
    await fillCredentials(user);
    await user.click(submitButton());

    expect(submitButton()).toHaveTextContent('请稍候…');
    expect(submitButton()).toBeDisabled();
    await user.click(submitButton());
    await user.type(screen.getByLabelText('密码'), '{Enter}');
    expect(server.requestsTo('POST /api/auth/login')).toHaveLength(1);

    answer.resolve({ body: { token: 'tok', user: aUser() } });
    await waitFor(() => expect(onAuthed).toHaveBeenCalledTimes(1));
  });

  it.each([
    { reply: { status: 401, body: { detail: '用户名或密码错误' } }, text: '用户名或密码错误' },
    { reply: { status: 502, body: '<html>' }, text: '服务器开小差了，请稍后重试' },
    { reply: { status: 400, body: { detail: '' } }, text: '操作失败，请稍后重试' },
  ])('a refusal shows $text and keeps what was typed', async ({ reply, text }) => {
    server.on('POST /api/auth/login', reply);
    const { user, onAuthed } = renderLogin();
    await fillCredentials(user);
    await user.click(submitButton());

    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(submitButton()).toHaveTextContent('登 录');
    expect(submitButton()).toBeEnabled();
    expect(screen.getByLabelText('用户名')).toHaveValue('lin');
    expect(onAuthed).not.toHaveBeenCalled();
  });

  it('an unreachable server shows the long hint and opens the server editor', async () => {
    server.on('POST /api/auth/login', unreachable);
    const { user } = renderLogin();
    await fillCredentials(user);
    expect(screen.queryByLabelText('服务器地址')).toBeNull();
    await user.click(submitButton());

    expect(await screen.findByRole('alert')).toHaveTextContent(UNREACHABLE_TEXT);
    expect(screen.getByLabelText('服务器地址')).toBeInTheDocument();
  });
});

describe('registration', () => {
  async function openRegister(user: ReturnType<typeof userEvent.setup>) {
    await user.click(screen.getByRole('tab', { name: '注册' }));
  }

  it('refuses an invitation code of spaces only without a request', async () => {
    const { user } = renderLogin();
    await openRegister(user);
    await fillCredentials(user);
    await user.type(screen.getByLabelText(/邀请码/), '\u3000 ');
    await user.click(submitButton());

    expect(screen.getByRole('alert')).toHaveTextContent('注册需填写邀请码');
    expect(server.requests).toHaveLength(0);
  });

  it('after success shows the "登录" tab, the green notice and the typed credentials', async () => {
    server.on('POST /api/auth/register', { body: { id: 8 } });
    const { user } = renderLogin();
    await openRegister(user);
    await fillCredentials(user, ' lin ');
    await user.type(screen.getByLabelText(/邀请码/), ' GEAR-2025 ');
    await user.click(submitButton());

    expect(await screen.findByRole('status')).toHaveTextContent('注册成功，请登录');
    expect(screen.getByRole('tab', { name: '登录' })).toHaveAttribute('aria-selected', 'true');
    expect(submitButton()).toHaveTextContent('登 录');
    expect(screen.getByLabelText('用户名')).toHaveValue(' lin ');
    expect(screen.getByLabelText('密码')).toHaveValue(' pass word ');
    expect(screen.getByLabelText('密码')).toHaveFocus();
    expect(server.requestsTo('POST /api/auth/register')[0].body).toEqual({
      username: 'lin',
      password: ' pass word ',
      student_id: '',
      invite_code: 'GEAR-2025',
    });
  });

  it('switching tabs clears the alert and keeps user name and password', async () => {
    server.on('POST /api/auth/login', { status: 401, body: { detail: '用户名或密码错误' } });
    const { user } = renderLogin();
    await fillCredentials(user);
    await user.click(submitButton());
    await screen.findByRole('alert');

    await openRegister(user);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByLabelText('用户名')).toHaveValue('lin');
    expect(screen.getByLabelText('密码')).toHaveValue(' pass word ');
    expect(screen.getByLabelText('密码')).toHaveAttribute('autocomplete', 'new-password');
  });
});

describe('server address', () => {
  const bridge = useFakeShellBridge();

  it('saves the address trimmed, without trailing "/", shows it and uses it from then on', async () => {
    server.on('POST /api/auth/login', { body: { token: 'tok', user: aUser() } });
    const { user } = renderLogin();
    expect(screen.getByText('当前：http://127.0.0.1:8000')).toHaveAttribute(
      'title',
      '当前连接的后端地址',
    );

    await user.click(screen.getByRole('button', { name: '服务器设置' }));
    const field = screen.getByLabelText('服务器地址');
    await user.clear(field);
    await user.type(field, '  http://10.0.0.5:8000// ');
    await user.click(screen.getByRole('button', { name: '保存' }));

    expect(screen.getByText('当前：http://10.0.0.5:8000')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('服务器地址已保存');
    expect(screen.getByLabelText('服务器地址')).toBeInTheDocument();
    expect(getServerBase()).toBe('http://10.0.0.5:8000');

    await user.click(screen.getByRole('button', { name: '《隐私政策》' }));
    expect(bridge.invoke).toHaveBeenCalledWith('opener.open_url', {
      url: 'http://10.0.0.5:8000/privacy',
    });

    await fillCredentials(user);
    await user.click(submitButton());
    await waitFor(() => expect(server.requests).toHaveLength(1));
    expect(server.requests[0].url).toBe('http://10.0.0.5:8000/api/auth/login');
  });

  it.each(['192.168.1.20:8000', 'ftp://club.example.org', 'http://', '   '])(
    'refuses %j with the address rule and keeps the stored address',
    async (typed) => {
      localStorage.setItem('glm.baseURL', 'http://10.0.0.5:8000');
      const { user } = renderLogin();
      await user.click(screen.getByRole('button', { name: '服务器设置' }));
      const field = screen.getByLabelText('服务器地址');
      await user.clear(field);
      if (typed.trim()) await user.type(field, typed);
      await user.click(screen.getByRole('button', { name: '保存' }));

      expect(screen.getByRole('alert')).toHaveTextContent(
        '请输入以 http:// 或 https:// 开头的服务器地址',
      );
      expect(screen.queryByText('服务器地址已保存')).toBeNull();
      expect(localStorage.getItem('glm.baseURL')).toBe('http://10.0.0.5:8000');
      expect(screen.getByText('当前：http://10.0.0.5:8000')).toBeInTheDocument();
    },
  );

  it('says so in a toast when the privacy page cannot be opened', async () => {
    bridge.invoke.mockRejectedValue(new Error('no browser'));
    const { user } = renderLogin();
    await user.click(screen.getByRole('button', { name: '《隐私政策》' }));
    expect(await screen.findByRole('status')).toHaveTextContent(
      '无法打开：http://127.0.0.1:8000/privacy',
    );
  });

  it('the server editor opens and closes with "服务器设置"', async () => {
    const { user } = renderLogin();
    const toggle = screen.getByRole('button', { name: '服务器设置' });
    await user.click(toggle);
    expect(screen.getByLabelText('服务器地址')).toHaveValue('http://127.0.0.1:8000');
    await user.click(toggle);
    expect(screen.queryByLabelText('服务器地址')).toBeNull();
  });
});
