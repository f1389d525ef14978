import { screen, waitFor, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { deferred, useFakeServer, type FakeReply } from '../../../test-support/fakeServer';
import { aProject, anUnlockRequest, someLogEntries } from '../../../test-support/records';
import {
  ROUTES,
  consolePanel,
  consoleTab,
  failing,
  serveProfile,
  settle,
  showProfile,
  toast,
} from '../testing/profileKit';

const server = useFakeServer();

const dialog = () => screen.getByRole('dialog');
const reasonField = () =>
  within(dialog()).getByRole('textbox', { name: '请填写打回原因（对方可见）：' });
const confirmButton = () => within(dialog()).getByRole('button', { name: '确认打回' });

describe('reviews', () => {
  it('approving an unlock request sends it at once and reloads the queue and my lists', async () => {
    serveProfile(server, { pendingUnlocks: [anUnlockRequest({ id: 5 })] });
    server.on('POST /api/unlock-requests/5/review', { status: 200, body: {} });
    showProfile();
    await settle();
    const loadsBefore = server.requestsTo(ROUTES.myRequests).length;
    serveProfile(server);
    server.on('POST /api/unlock-requests/5/review', { status: 200, body: {} });
    await userEvent.click(within(consolePanel()).getByRole('button', { name: /^通过：/ }));
    await settle();
    expect(server.requestsTo('POST /api/unlock-requests/5/review')[0].body).toEqual({
      status: 'approve',
      reason: '',
    });
    expect(toast()).toHaveTextContent('已通过');
    expect(consoleTab('解锁审批（0）')).toBeInTheDocument();
    expect(screen.getByText('暂无待审批的解锁申请，喝口水休息下 ☕')).toBeInTheDocument();
    expect(server.requestsTo(ROUTES.myRequests).length).toBe(loadsBefore + 1);
  });

  it.each([
    {
      tab: '解锁审批',
      item: anUnlockRequest({ id: 5, project_title: null, project_id: 8 }),
      button: '拒绝：项目 #8',
      title: '打回「」',
      route: 'POST /api/unlock-requests/5/review',
    },
    {
      tab: '作品审核',
      item: aProject({ id: 6, title: '平衡车' }),
      button: '打回：平衡车',
      title: '打回「平衡车」',
      route: 'POST /api/projects/6/review',
    },
  ])(
    '$tab: the rejection is sent with the trimmed reason',
    async ({ tab, item, button, title, route }) => {
      serveProfile(server, {
        pendingUnlocks: 'project_id' in item ? [item] : [],
        pendingWorks: 'project_id' in item ? [] : [item],
      });
      server.on(route, { status: 200, body: {} });
      showProfile();
      await settle();
      await userEvent.click(consoleTab(new RegExp(tab)));
      await settle();
      await userEvent.click(within(consolePanel()).getByRole('button', { name: button }));
      expect(within(dialog()).getByRole('heading', { name: title })).toBeInTheDocument();
      expect(reasonField()).toHaveFocus();
      expect(confirmButton()).toBeDisabled();
      await userEvent.type(reasonField(), '   ');
      expect(confirmButton()).toBeDisabled();
      await userEvent.type(reasonField(), ' 缺少复盘 ');
      await userEvent.click(confirmButton());
      await settle();
      expect(server.requestsTo(route)[0].body).toEqual({ status: 'reject', reason: '缺少复盘' });
      expect(toast()).toHaveTextContent('已打回');
      expect(screen.queryByRole('dialog')).toBeNull();
    },
  );

  it('a failed rejection keeps the dialog open with its reason; 取消 then sends nothing more', async () => {
    serveProfile(server, { pendingUnlocks: [anUnlockRequest({ id: 5 })] });
    const answer = deferred<FakeReply>();
    server.on('POST /api/unlock-requests/5/review', () => answer.promise);
    showProfile();
    await settle();
    await userEvent.click(within(consolePanel()).getByRole('button', { name: /^拒绝：/ }));
    await userEvent.type(reasonField(), '资料不全');
    await userEvent.click(confirmButton());
    expect(confirmButton()).toBeDisabled();
    expect(within(dialog()).getByRole('button', { name: '取消' })).toBeDisabled();
    await userEvent.keyboard('{Escape}');
    expect(dialog()).toBeInTheDocument();
    answer.resolve({ status: 409, body: { detail: '该申请已处理' } });
    await settle();
    expect(toast()).toHaveTextContent('该申请已处理');
    expect(reasonField()).toHaveValue('资料不全');
    expect(confirmButton()).toBeEnabled();
    await userEvent.click(within(dialog()).getByRole('button', { name: '取消' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(server.requestsTo('POST /api/unlock-requests/5/review')).toHaveLength(1);
  });

  it.each([
    { row: 'a row with one after it', reviewed: 5, focused: ['button', '通过：平衡车'] },
    { row: 'the last row', reviewed: 6, focused: ['heading', '解锁审批'] },
  ] as const)(
    'after confirming 打回 on $row the keyboard goes on from the next row, else from the heading',
    async ({ reviewed, focused: [role, name] }) => {
      const requests = [
        anUnlockRequest({ id: 5, project_title: '视觉分拣小车' }),
        anUnlockRequest({ id: 6, project_title: '平衡车' }),
      ];
      serveProfile(server, { pendingUnlocks: requests });
      server.on(`POST /api/unlock-requests/${reviewed}/review`, { status: 200, body: {} });
      showProfile();
      await settle();
      const [decided] = requests.filter((request) => request.id === reviewed);
      await userEvent.click(
        within(consolePanel()).getByRole('button', { name: `拒绝：${decided.project_title}` }),
      );
      serveProfile(server, { pendingUnlocks: requests.filter((request) => request !== decided) });
      await userEvent.type(reasonField(), '资料不全');
      await userEvent.click(confirmButton());
      await waitFor(() => expect(within(consolePanel()).getByRole(role, { name })).toHaveFocus());
    },
  );

  it('opening the dialog again starts with an empty reason', async () => {
    serveProfile(server, { pendingUnlocks: [anUnlockRequest({ id: 5 })] });
    showProfile();
    await settle();
    await userEvent.click(within(consolePanel()).getByRole('button', { name: /^拒绝：/ }));
    await userEvent.type(reasonField(), '草稿');
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    await userEvent.click(within(consolePanel()).getByRole('button', { name: /^拒绝：/ }));
    expect(reasonField()).toHaveValue('');
  });

  it('one action at a time: while a review runs every review button is disabled', async () => {
    serveProfile(server, {
      pendingUnlocks: [anUnlockRequest({ id: 5 }), anUnlockRequest({ id: 6 })],
    });
    const answer = deferred<FakeReply>();
    server.on('POST /api/unlock-requests/5/review', () => answer.promise);
    showProfile();
    await settle();
    const [first] = within(consolePanel()).getAllByRole('button', { name: /^通过：/ });
    await userEvent.click(first);
    for (const button of within(consolePanel()).getAllByRole('button', { name: /通过|拒绝/ })) {
      expect(button).toBeDisabled();
    }
    answer.resolve({ status: 500, body: {} });
    await settle();
    expect(toast()).toHaveTextContent('服务器开小差了，请稍后重试');
    expect(within(consolePanel()).getAllByRole('button', { name: /^通过：/ })[1]).toBeEnabled();
    expect(server.requestsTo('POST /api/unlock-requests/6/review')).toHaveLength(0);
  });
});

describe('only the latest load applies', () => {
  it('an answer for a tab left meanwhile is dropped, also its failure', async () => {
    serveProfile(server);
    const works = deferred<FakeReply>();
    server.on(ROUTES.pendingWorks, () => works.promise);
    showProfile();
    await settle();
    await userEvent.click(consoleTab('作品审核'));
    await userEvent.click(consoleTab('解锁审批（0）'));
    await settle();
    works.resolve(failing as FakeReply);
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(toast()).toBeNull();
    expect(consoleTab('作品审核')).toBeInTheDocument();
  });

  it('an earlier log page answering last does not replace the later page', async () => {
    serveProfile(server);
    server.on(ROUTES.logs(1), { body: { items: someLogEntries(20, 1), total: 45 } });
    server.on(ROUTES.logs(2), { body: { items: someLogEntries(20, 21), total: 45 } });
    showProfile();
    await settle();
    await userEvent.click(consoleTab('下载日志'));
    await settle();
    const later = deferred<FakeReply>();
    server.on(ROUTES.logs(1), () => later.promise);
    await userEvent.click(screen.getByRole('button', { name: '下一页' }));
    await userEvent.click(screen.getByRole('button', { name: '上一页' }));
    await userEvent.click(screen.getByRole('button', { name: '下一页' }));
    await settle();
    later.resolve({ body: { items: someLogEntries(20, 1), total: 45 } });
    await settle();
    expect(screen.getByText('2 / 3')).toBeInTheDocument();
    expect(screen.getByText(/文件21\.pdf/)).toBeInTheDocument();
    expect(screen.queryByText(/文件1\.pdf/)).toBeNull();
  });
});
