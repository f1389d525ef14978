import { act, render, screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { Granule, GranuleSet, Project } from '../../core/records';
import { deferred, useFakeServer, type FakeReply } from '../../test-support/fakeServer';
import { playShellDownloads, useFakeShellBridge } from '../../test-support/shellBridge';
import { aProject } from '../../test-support/records';
import { fileIcon } from './GranulePanel';
import { ProjectDetailView } from './ProjectDetailView';

const server = useFakeServer();
const shell = useFakeShellBridge();

function aGranule(overrides: Partial<Granule> = {}): Granule {
  return {
    id: 101,
    kind: 'structure',
    title: '底盘设计',
    note_text: '四轮差速底盘',
    file_name: '底盘.pdf',
    file_size: 1280,
    ...overrides,
  };
}

function serve(
  id: number,
  {
    project = aProject({ id }),
    granules = {},
    related = [],
  }: {
    project?: Project;
    granules?: Partial<GranuleSet>;
    related?: Project[];
  } = {},
) {
  server.on(`GET /api/projects/${id}`, { body: project });
  server.on(`GET /api/projects/${id}/granules`, {
    body: { items: [], unlocked: false, unlock_status: 'none', ...granules },
  });
  server.on(`GET /api/projects/${id}/related`, { body: related });
}

function show(projectId = 1, studentId: string | null = '2023001') {
  const onBack = vi.fn();
  const onOpenProject = vi.fn();
  const view = render(
    <ProjectDetailView
      projectId={projectId}
      studentId={studentId}
      onBack={onBack}
      onOpenProject={onOpenProject}
    />,
  );
  return { ...view, onBack, onOpenProject };
}

const unlockBar = () =>
  screen.getByText((_, element) => element?.classList.contains('unlock-bar') ?? false);

describe('ProjectDetailView', () => {
  it('shows the head and, for a work without granules, no counts and the empty text', async () => {
    serve(1, {
      project: aProject({
        id: 1,
        award_level: '优秀奖',
        track: null,
        year: null,
        owner_username: null,
      }),
    });
    show();
    expect(await screen.findByRole('heading', { name: '视觉分拣小车' })).toBeInTheDocument();
    expect(screen.getByText('优秀奖')).toHaveClass('award-badge award-plain', { exact: true });
    expect(screen.getByText('— · 机器视觉 · — · 作者：匿名')).toBeInTheDocument();
    expect(screen.getByText('这份作品还没有上传知识颗粒')).toBeInTheDocument();
    expect(document.querySelector('.kind-count')).toBeNull();
    expect(screen.queryByRole('heading', { name: '相关推荐' })).toBeNull();
  });

  it('selects the first kind that has granules; a picked kind stays even when empty', async () => {
    serve(1, { granules: { items: [aGranule({ kind: 'bom', title: '物料表' })] } });
    show();
    const bomTab = await screen.findByRole('tab', { name: '物料清单1' });
    expect(bomTab).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('物料表')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('tab', { name: '机械结构' }));
    expect(screen.getByRole('tab', { name: '机械结构' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('这个分类还没有内容')).toBeInTheDocument();
  });

  it.each([
    { status: 'approved', studentId: null, text: '已解锁 · 解锁至：当前账号', button: null },
    { status: 'approved', studentId: '', text: '已解锁 · 解锁至：当前账号', button: null },
    { status: 'approved', studentId: '2023001', text: '已解锁 · 解锁至：2023001', button: null },
    {
      status: 'pending',
      studentId: null,
      text: '审批中 · 管理员审核后可查看与下载',
      button: '审批中',
    },
    {
      status: 'rejected',
      studentId: null,
      text: '已拒绝：资料仅限校队',
      button: null,
      reason: '资料仅限校队',
    },
    { status: 'rejected', studentId: null, text: '已拒绝', button: null, reason: null },
    { status: 'none', studentId: null, text: '未申请 · 以下内容模糊预览', button: '申请解锁' },
    { status: null, studentId: null, text: '未申请 · 以下内容模糊预览', button: '申请解锁' },
  ])('unlock state $status shows "$text"', async ({ status, studentId, text, button, reason }) => {
    serve(1, { granules: { unlock_status: status, unlocked: status === 'approved' } });
    const request = {
      status: 'rejected',
      reason: '参考',
      requester_username: 'lin',
      created_at: '',
    };
    server.on('GET /api/unlock-requests', {
      body: [
        { ...request, id: 9, project_id: 2, review_reason: '别的作品' },
        { ...request, id: 8, project_id: 1, review_reason: reason },
        { ...request, id: 7, project_id: 1, review_reason: '更早的一次' },
      ],
    });
    show(1, studentId);
    await screen.findByRole('heading', { name: '视觉分拣小车' });
    const bar = unlockBar();
    expect(bar).toHaveClass(`st-${status ?? 'none'}`);
    expect(within(bar).getByText(text, { exact: true })).toBeInTheDocument();
    const buttons = within(bar).queryAllByRole('button');
    expect(buttons.map((element) => element.textContent)).toEqual(button ? [button] : []);
    if (status === 'pending') expect(buttons[0]).toBeDisabled();
  });

  it.each([
    { route: 'GET /api/projects/1', body: [] },
    { route: 'GET /api/projects/1/granules', body: { items: null } },
    { route: 'GET /api/projects/1/related', body: { items: [] } },
  ])(
    '$route answering a wrong shape fails the load; "重试" loads again',
    async ({ route, body }) => {
      serve(1);
      server.on(route, { body });
      show();
      expect(await screen.findByRole('alert')).toHaveTextContent('🔌加载失败，请稍后重试重试');

      serve(1);
      await userEvent.click(screen.getByRole('button', { name: '重试' }));
      expect(await screen.findByRole('heading', { name: '视觉分拣小车' })).toBeInTheDocument();
    },
  );

  it('a failing look-up of the rejection reason fails the load; "重试" loads again', async () => {
    serve(1, { granules: { unlock_status: 'rejected' } });
    server.on('GET /api/unlock-requests', { status: 503 });
    show();
    expect(await screen.findByRole('alert')).toHaveTextContent('🔌服务器开小差了，请稍后重试重试');
    expect(screen.queryByRole('heading', { name: '视觉分拣小车' })).toBeNull();

    server.on('GET /api/unlock-requests', { body: [] });
    await userEvent.click(screen.getByRole('button', { name: '重试' }));
    expect(await screen.findByRole('heading', { name: '视觉分拣小车' })).toBeInTheDocument();
    expect(within(unlockBar()).getByText('已拒绝', { exact: true })).toBeInTheDocument();
  });

  it('blurs locked granules behind the overlay, which opens the dialog; files show a lock', async () => {
    serve(1, {
      granules: { unlock_status: 'pending', items: [aGranule({ file_name: 'SCAN.PNG' })] },
    });
    show();
    const note = await screen.findByText('四轮差速底盘');
    expect(note.closest('.granule-content')).toHaveClass('blurred');
    expect(screen.getByText('🖼')).toBeInTheDocument();
    expect(screen.getByText('1.3 KB')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '下载（含水印）' })).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: '申请解锁查看' }));
    const dialog = screen.getByRole('dialog', { name: '申请解锁' });
    expect(dialog).toHaveTextContent('申请解锁「视觉分拣小车」');
    expect(dialog).toHaveAccessibleDescription(
      '请填写申请理由（用途/所属队伍等），管理员审批通过后可查看与下载。',
    );
  });

  it.each([
    { name: '图.PNG', icon: '🖼' },
    { name: 'photo.jpeg', icon: '🖼' },
    { name: 'a.webp', icon: '🖼' },
    { name: 'png', icon: '📄' },
    { name: 'scan.png.zip', icon: '📄' },
  ])('the file $name gets the icon $icon', ({ name, icon }) => {
    expect(fileIcon(name)).toBe(icon);
  });

  it('sends an unlock request with the trimmed reason, then shows the new state', async () => {
    serve(1);
    server.on('POST /api/projects/1/unlock', { body: {} });
    show();
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: '申请解锁' }));
    const dialog = screen.getByRole('dialog', { name: '申请解锁' });
    const reason = within(dialog).getByRole('textbox', { name: '申请理由' });
    expect(reason).toHaveFocus();
    const send = within(dialog).getByRole('button', { name: '提交申请' });

    await user.type(reason, '  \n ');
    expect(send).toBeDisabled();
    await user.click(within(dialog).getByRole('button', { name: '取消' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    await user.click(screen.getByRole('button', { name: '申请解锁' }));
    const kept = screen.getByRole('textbox', { name: '申请理由' });
    expect(kept).toHaveValue('  \n ');
    serve(1, { granules: { unlock_status: 'pending' } });
    await user.type(kept, '备赛参考 ');
    await user.click(screen.getByRole('button', { name: '提交申请' }));

    expect(await screen.findByText('审批中 · 管理员审核后可查看与下载')).toBeInTheDocument();
    expect(server.requestsTo('POST /api/projects/1/unlock')[0].body).toEqual({
      reason: '备赛参考',
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('解锁申请已提交，等待管理员审批')).toHaveClass('toast');
  });

  it('keeps the dialog and the reason when the request fails', async () => {
    serve(1);
    server.on('POST /api/projects/1/unlock', { status: 409, body: { detail: '已有待审批的申请' } });
    show();
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: '申请解锁' }));
    await user.type(screen.getByRole('textbox', { name: '申请理由' }), '参考');
    await user.click(screen.getByRole('button', { name: '提交申请' }));
    expect(await screen.findByText('已有待审批的申请')).toHaveClass('toast');
    expect(screen.getByRole('textbox', { name: '申请理由' })).toHaveValue('参考');
    expect(screen.getByRole('button', { name: '提交申请' })).toBeEnabled();
  });

  describe('download', () => {
    const twoFiles = {
      unlocked: true,
      unlock_status: 'approved',
      items: [aGranule({ id: 101 }), aGranule({ id: 102, title: '电路', file_name: '电路.zip' })],
    };
    const file = {
      body: 'bytes',
      headers: { 'Content-Disposition': "attachment; filename*=utf-8''%E5%BA%95%E7%9B%98.pdf" },
    };

    it('runs one at a time: every button is disabled and a second click does nothing', async () => {
      serve(1, { granules: twoFiles });
      const answer = deferred<FakeReply>();
      server.on('GET /api/granules/101/file', () => answer.promise);
      const played = playShellDownloads(shell.invoke, { chosenPath: '/home/lin/底盘.pdf' });
      show();
      const user = userEvent.setup();
      const [first, second] = await screen.findAllByRole('button', { name: '下载（含水印）' });
      await user.click(first);
      expect(first).toHaveTextContent('下载中…');
      expect(first).toBeDisabled();
      expect(second).toBeDisabled();
      await user.click(second);
      await user.click(first);
      expect(
        server.requests.filter((request) => request.path.startsWith('/api/granules/')),
      ).toHaveLength(1);

      answer.resolve(file);
      expect(await screen.findByText('已保存到：/home/lin/底盘.pdf')).toHaveClass('toast');
      expect(played.suggested).toEqual(['底盘.pdf']);
      expect(played.written.get('/home/lin/底盘.pdf')).toBe(JSON.stringify('bytes'));
      for (const button of screen.getAllByRole('button', { name: '下载（含水印）' })) {
        expect(button).toBeEnabled();
      }
    });

    it.each([
      { reply: { status: 403, body: { detail: '尚未解锁' } }, saved: null, toast: '尚未解锁' },
      { reply: { status: 502 }, saved: null, toast: '服务器开小差了，请稍后重试' },
    ])('reports "$toast"', async ({ reply, saved, toast }) => {
      serve(1, { granules: twoFiles });
      server.on('GET /api/granules/101/file', reply);
      playShellDownloads(shell.invoke, { chosenPath: saved });
      show();
      await userEvent.click((await screen.findAllByRole('button', { name: '下载（含水印）' }))[0]);
      expect(await screen.findByText(toast)).toHaveClass('toast');
    });

    it('in the shell, a cancelled save dialog writes nothing and shows no toast', async () => {
      serve(1, { granules: twoFiles });
      server.on('GET /api/granules/101/file', file);
      const played = playShellDownloads(shell.invoke, { chosenPath: null });
      show();
      const [first] = await screen.findAllByRole('button', { name: '下载（含水印）' });
      await userEvent.click(first);
      await vi.waitFor(() => expect(first).toBeEnabled());
      expect(shell.invoke.mock.calls.map(([command]) => command)).toEqual([
        'download.start',
        'download.save',
      ]);
      expect(played.written.size).toBe(0);
      expect(document.querySelector('.toast')).toBeNull();
    });

    it('outside the shell, the browser download shows "已开始下载：{filename}"', async () => {
      delete window.__GEARLOOM__;
      const createObjectURL = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:download');
      serve(1, { granules: twoFiles });
      server.on('GET /api/granules/101/file', file);
      show();
      await userEvent.click((await screen.findAllByRole('button', { name: '下载（含水印）' }))[0]);
      expect(await screen.findByText('已开始下载：底盘.pdf')).toHaveClass('toast');
      expect(createObjectURL).toHaveBeenCalledTimes(1);
      createObjectURL.mockRestore();
    });

    it('lists server file names without bidirectional controls and leaves the suggestion to the shell', async () => {
      serve(1, {
        granules: {
          unlocked: true,
          unlock_status: 'approved',
          items: [aGranule({ file_name: 'invoice\u202Efdp.exe' })],
        },
      });
      server.on('GET /api/granules/101/file', {
        body: 'bytes',
        headers: { 'Content-Disposition': "attachment; filename*=UTF-8''.%E2%80%AEprofile" },
      });
      const played = playShellDownloads(shell.invoke, { chosenPath: null });
      show();
      expect(await screen.findByText('invoicefdp.exe')).toHaveClass('file-name');
      await userEvent.click(screen.getByRole('button', { name: '下载（含水印）' }));
      // The shell makes the name safe for its dialog, once.
      await vi.waitFor(() => expect(played.suggested).toEqual(['.\u202Eprofile']));
    });

    it('a failed file write shows the fallback text', async () => {
      serve(1, { granules: twoFiles });
      server.on('GET /api/granules/101/file', file);
      playShellDownloads(shell.invoke, {
        chosenPath: '/readonly/底盘.pdf',
        writeFailure: new Error('failed to open file "/readonly/底盘.pdf": Permission denied'),
      });
      show();
      await userEvent.click((await screen.findAllByRole('button', { name: '下载（含水印）' }))[0]);
      expect(await screen.findByText('下载失败，请稍后重试')).toHaveClass('toast');
    });

    it.each([
      { size: 3 * 1024 * 1024, bar: '1.5 MB / 3.0 MB' },
      { size: 1024 * 1024, bar: null },
    ])('beside "下载中…", a file of $size bytes shows the bar $bar', async ({ size, bar }) => {
      serve(1, { granules: twoFiles });
      server.on('GET /api/granules/101/file', {
        ...file,
        headers: { ...file.headers, 'Content-Length': String(size) },
      });
      const played = playShellDownloads(shell.invoke, { chosenPath: '/home/lin/底盘.pdf' });
      const release = played.holdSaves();
      show();
      await userEvent.click((await screen.findAllByRole('button', { name: '下载（含水印）' }))[0]);
      await screen.findByRole('button', { name: '下载中…' });
      if (bar) {
        expect(await screen.findByText(bar)).toBeInTheDocument();
        expect(screen.getByRole('progressbar', { name: '下载进度' })).toHaveAttribute(
          'value',
          String(size / 2),
        );
      } else {
        await new Promise((resolve) => setTimeout(resolve, 300));
        expect(screen.queryByRole('progressbar')).toBeNull();
      }
      release();
      expect(await screen.findByText('已保存到：/home/lin/底盘.pdf')).toBeInTheDocument();
      expect(screen.queryByRole('progressbar')).toBeNull();
    });
  });

  it('"取消下载" ends a running download: nothing is saved, no toast, the buttons come back', async () => {
    serve(1, {
      granules: { unlocked: true, unlock_status: 'approved', items: [aGranule()] },
    });
    server.on('GET /api/granules/101/file', {
      body: 'bytes',
      headers: { 'Content-Disposition': 'attachment; filename="a.pdf"' },
    });
    const played = playShellDownloads(shell.invoke, { chosenPath: '/home/lin/a.pdf' });
    const release = played.holdSaves();
    show();
    const user = userEvent.setup();
    expect(await screen.findByRole('button', { name: '下载（含水印）' })).toBeEnabled();
    expect(screen.queryByRole('button', { name: '取消下载' })).toBeNull();
    await user.click(screen.getByRole('button', { name: '下载（含水印）' }));
    await user.click(await screen.findByRole('button', { name: '取消下载' }));
    expect(shell.invoke).toHaveBeenCalledWith('download.cancel', { id: 1 });
    release();
    expect(await screen.findByRole('button', { name: '下载（含水印）' })).toBeEnabled();
    expect(screen.queryByRole('button', { name: '取消下载' })).toBeNull();
    expect(played.written.size).toBe(0);
    expect(document.querySelector('.toast')).toBeNull();
  });

  it('one toast timer: a second toast within 2600 ms stays for its own full 2600 ms', async () => {
    vi.useFakeTimers();
    try {
      serve(1, {
        granules: { unlocked: true, unlock_status: 'approved', items: [aGranule()] },
      });
      server.on('GET /api/granules/101/file', { status: 404, body: { detail: '文件不存在' } });
      playShellDownloads(shell.invoke, { chosenPath: null });
      show();
      const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
      const settle = async (ms: number) => {
        for (const step of [ms, 0, 0]) {
          await act(async () => {
            await vi.advanceTimersByTimeAsync(step);
          });
        }
      };
      await settle(0);
      await user.click(screen.getByRole('button', { name: '下载（含水印）' }));
      await settle(0);
      expect(screen.getByText('文件不存在')).toBeInTheDocument();
      await settle(2000);
      server.on('GET /api/granules/101/file', { status: 410, body: { detail: '文件已删除' } });
      await user.click(screen.getByRole('button', { name: '下载（含水印）' }));
      await settle(0);
      expect(screen.getByText('文件已删除')).toBeInTheDocument();
      await settle(2500);
      expect(screen.getByText('文件已删除')).toBeInTheDocument();
      await settle(100);
      expect(screen.queryByText('文件已删除')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it('opens a related work in place, and only the load of the work asked for last applies', async () => {
    serve(1, { related: [aProject({ id: 2, title: '机械臂', award_level: null, year: 2024 })] });
    const slowSecond = deferred<FakeReply>();
    serve(2, { project: aProject({ id: 2, title: '机械臂' }) });
    server.on('GET /api/projects/2/granules', () => slowSecond.promise);
    serve(3, { project: aProject({ id: 3, title: '巡线车' }) });
    const view = show();
    const related = await screen.findByRole('button', { name: /^机械臂/ });
    expect(related).toHaveTextContent('机械臂— · 2024');
    await userEvent.click(related);
    expect(view.onOpenProject).toHaveBeenCalledWith(2);

    const showWork = (projectId: number) =>
      view.rerender(
        <ProjectDetailView
          projectId={projectId}
          studentId={null}
          onBack={view.onBack}
          onOpenProject={view.onOpenProject}
        />,
      );
    showWork(2);
    expect(screen.getByRole('heading', { name: '视觉分拣小车' })).toBeInTheDocument();
    showWork(3);
    expect(await screen.findByRole('heading', { name: '巡线车' })).toBeInTheDocument();
    slowSecond.resolve({ body: { items: [], unlocked: false, unlock_status: 'none' } });
    await act(async () => {
      await slowSecond.promise;
    });
    expect(screen.getByRole('heading', { name: '巡线车' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: '机械臂' })).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: '← 返回作品库' }));
    expect(view.onBack).toHaveBeenCalledTimes(1);
  });
});
