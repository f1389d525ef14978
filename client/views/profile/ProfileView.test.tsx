import { screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { deferred, useFakeServer, type FakeReply } from '../../test-support/fakeServer';
import { aProject, anUnlockRequest, aUser } from '../../test-support/records';
import {
  ADMIN,
  ROUTES,
  consoleTab,
  failing,
  serveProfile,
  settle,
  showProfile,
  toast,
} from './testing/profileKit';

const server = useFakeServer();

const section = (name: RegExp) => screen.getByRole('region', { name });

describe('profile card and console visibility', () => {
  it.each([
    { who: 'member', flags: {}, label: '成员', console: false },
    { who: 'counsellor', flags: { is_counselor: true }, label: '辅导员', console: false },
    { who: 'administrator', flags: { is_admin: true }, label: '管理员', console: true },
    {
      who: 'administrator and counsellor',
      flags: { is_admin: true, is_counselor: true },
      label: '管理员',
      console: true,
    },
  ])('$who: badge $label, console shown: $console', async ({ flags, label, console }) => {
    serveProfile(server);
    showProfile(aUser({ username: 'lin', ...flags }));
    const card = screen.getByRole('region', { name: '个人信息' });
    expect(within(card).getByText(label)).toHaveClass('role-badge');
    expect(within(card).getByText(label).classList.contains('role-admin')).toBe(!!flags.is_admin);
    await settle();
    expect(screen.queryByRole('region', { name: '管理' }) !== null).toBe(console);
    expect(server.requestsTo(ROUTES.pendingUnlocks)).toHaveLength(console ? 1 : 0);
  });

  it.each([
    { student_id: null, line: '学号 未填写' },
    { student_id: '', line: '学号 未填写' },
    { student_id: '2023001', line: '学号 2023001' },
  ])(
    'student id $student_id reads "$line"; the avatar upper-cases the initial',
    ({ student_id, line }) => {
      serveProfile(server);
      showProfile(aUser({ username: 'lin', student_id }));
      expect(screen.getByText(line)).toHaveClass('profile-sid');
      expect(document.querySelector('.avatar')).toHaveTextContent(/^L$/);
    },
  );
});

describe('my requests and uploads', () => {
  it('shows placeholders and zero counts until both lists arrive', async () => {
    const requests = deferred<{ body: unknown }>();
    serveProfile(server);
    server.on(ROUTES.myRequests, () => requests.promise);
    showProfile(aUser());
    await settle();
    expect(screen.getByRole('heading', { name: '我的申请（0）' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: '我的上传（0）' })).toBeInTheDocument();
    expect(document.querySelectorAll('.sk-card')).toHaveLength(2);
    requests.resolve({ body: [anUnlockRequest()] });
    await settle();
    expect(screen.getByRole('heading', { name: '我的申请（1）' })).toBeInTheDocument();
    expect(document.querySelector('.sk-card')).toBeNull();
    expect(
      screen.getByText('还没有上传过作品，点右上角「+ 上传作品」开始沉淀经验'),
    ).toBeInTheDocument();
  });

  it('names each request, its reason, and a rejection reason only for rejected ones', async () => {
    serveProfile(server, {
      requests: [
        anUnlockRequest({ id: 1, project_title: null, project_id: 42, reason: '' }),
        anUnlockRequest({ id: 2, status: 'rejected', review_reason: '请说明用途' }),
        anUnlockRequest({ id: 3, status: 'rejected', review_reason: null }),
        anUnlockRequest({ id: 4, status: 'approved', review_reason: '旧原因' }),
        anUnlockRequest({ id: 5, status: 'archived' }),
      ],
    });
    showProfile(aUser());
    await settle();
    const rows = section(/我的申请/).querySelectorAll('.profile-item');
    expect(rows).toHaveLength(5);
    expect(rows[0]).toHaveTextContent('项目 #42');
    expect(rows[0]).toHaveTextContent('理由：—');
    expect(within(rows[0] as HTMLElement).getByText('审批中')).toHaveClass(
      'status-badge st-pending',
    );
    expect(within(rows[1] as HTMLElement).getByText('拒绝原因：请说明用途')).toHaveClass(
      'reject-reason',
    );
    for (const row of [rows[2], rows[3]]) expect(row).not.toHaveTextContent('拒绝原因');
    expect(within(rows[4] as HTMLElement).getByText('archived').className).toBe('status-badge');
  });

  it('opens an upload when its row is clicked; requests are not clickable', async () => {
    serveProfile(server, {
      requests: [anUnlockRequest()],
      uploads: [aProject({ id: 9, title: '平衡车', intro: null, status: 'rejected' })],
    });
    const { onOpenProject } = showProfile(aUser());
    await settle();
    expect(within(section(/我的申请/)).queryByRole('button')).toBeNull();
    const upload = within(section(/我的上传/)).getByRole('button', { name: /平衡车/ });
    expect(upload).toHaveTextContent('已打回');
    expect(upload).toHaveTextContent('—');
    await userEvent.click(upload);
    expect(onOpenProject).toHaveBeenCalledWith(9);
  });

  it('a failed load shows a toast and the banner, empty lists without empty texts; 重试 loads again', async () => {
    serveProfile(server);
    server.on(ROUTES.myUploads, failing);
    showProfile(aUser());
    await settle();
    expect(toast()).toHaveTextContent('服务器开小差了，请稍后重试');
    expect(screen.getByRole('alert')).toHaveTextContent('服务器开小差了，请稍后重试');
    expect(screen.getByRole('heading', { name: '我的申请（0）' })).toBeInTheDocument();
    expect(document.querySelector('.sk-card, .empty-tip')).toBeNull();

    serveProfile(server, { uploads: [aProject()] });
    await userEvent.click(within(screen.getByRole('alert')).getByRole('button', { name: '重试' }));
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('heading', { name: '我的上传（1）' })).toBeInTheDocument();
  });

  it('重试 after a failed first load shows the empty lists, not placeholders, until the answer', async () => {
    serveProfile(server);
    server.on(ROUTES.myUploads, failing);
    showProfile(aUser());
    await settle();
    const answer = deferred<FakeReply>();
    server.on(ROUTES.myUploads, () => answer.promise);
    await userEvent.click(within(screen.getByRole('alert')).getByRole('button', { name: '重试' }));
    await settle();
    expect(document.querySelector('.sk-card')).toBeNull();
    expect(screen.getByText('还没有解锁申请，去作品库看看别人的作品吧')).toBeInTheDocument();
    answer.resolve({ body: { items: [aProject({ title: '新上传' })], total: 1 } });
    await settle();
    expect(screen.getByText('新上传')).toBeInTheDocument();
  });

  it('重试 after a failure that followed a success never shows the old lists again', async () => {
    serveProfile(server, {
      requests: [anUnlockRequest({ id: 1, project_title: '旧申请' })],
      pendingUnlocks: [anUnlockRequest({ id: 5 })],
    });
    server.on('POST /api/unlock-requests/5/review', { status: 200, body: {} });
    showProfile(ADMIN);
    await settle();
    expect(screen.getByText('旧申请')).toBeInTheDocument();
    // The review reloads my lists, and that load fails.
    server.on(ROUTES.myUploads, failing);
    await userEvent.click(within(section(/^管理/)).getByRole('button', { name: /^通过：/ }));
    await settle();
    expect(screen.queryByText('旧申请')).toBeNull();
    const answer = deferred<FakeReply>();
    server.on(ROUTES.myUploads, () => answer.promise);
    await userEvent.click(within(screen.getByRole('alert')).getByRole('button', { name: '重试' }));
    await settle();
    expect(screen.queryByText('旧申请')).toBeNull();
    expect(screen.getByRole('heading', { name: '我的申请（0）' })).toBeInTheDocument();
    answer.resolve({ body: { items: [], total: 0 } });
    await settle();
    expect(screen.getByText('旧申请')).toBeInTheDocument();
  });
});

describe('answers of the wrong shape', () => {
  it.each([
    { route: ROUTES.myRequests, body: { items: [] }, where: '我的' },
    { route: ROUTES.myUploads, body: { items: null, total: 0 }, where: '我的' },
    { route: ROUTES.pendingUnlocks, body: [{ id: '1' }], where: '管理' },
  ])('$route answering $body shows the load failure with 重试', async ({ route, body, where }) => {
    serveProfile(server);
    server.on(route, { body });
    showProfile(ADMIN);
    await settle();
    const banner = screen.getByRole('alert');
    expect(banner).toHaveTextContent('加载失败，请稍后重试');
    expect(toast()).toHaveTextContent('加载失败');
    expect(screen.queryByRole('region', { name: '管理' })?.contains(banner) ?? false).toBe(
      where === '管理',
    );
  });
});

describe('console counts', () => {
  it('shows the unlock count when its list arrives, the works count only once that tab was opened', async () => {
    serveProfile(server, { pendingUnlocks: [anUnlockRequest()], pendingWorks: [] });
    showProfile(ADMIN);
    expect(consoleTab('解锁审批')).toBeInTheDocument();
    await settle();
    expect(consoleTab('解锁审批（1）')).toHaveAttribute('aria-selected', 'true');
    expect(consoleTab('作品审核')).toBeInTheDocument();
    await userEvent.click(consoleTab('作品审核'));
    await settle();
    expect(consoleTab('作品审核（0）')).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('暂无待审核的作品，新上传的作品会自动出现在这里')).toBeInTheDocument();
  });

  it.each(['下载日志', '发通知', '基础设置'])(
    'a failed load of %s shows 0 beside both queues and the banner',
    async (name) => {
      serveProfile(server, { pendingUnlocks: [anUnlockRequest()] });
      showProfile(ADMIN);
      await settle();
      for (const route of [ROUTES.logs(1), ROUTES.sent, ROUTES.members]) server.on(route, failing);
      await userEvent.click(consoleTab(name));
      await settle();
      expect(consoleTab('解锁审批（0）')).toBeInTheDocument();
      expect(consoleTab('作品审核（0）')).toBeInTheDocument();
      const banner = within(screen.getByRole('region', { name: '管理' })).getByRole('alert');
      expect(banner).toHaveTextContent('服务器开小差了，请稍后重试');
      expect(document.querySelector('.admin-list .empty-tip, .admin-list .sk-card')).toBeNull();
    },
  );
});
