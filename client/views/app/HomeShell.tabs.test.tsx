import { render, screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { useState } from 'preact/hooks';
import type {
  AiAssistantViewProps,
  LibraryViewProps,
  ProfileViewProps,
  ProjectDetailViewProps,
  UploadWizardProps,
} from './hostedViews';
import { HomeShell } from './HomeShell';
import { useFakeServer } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';

const failing = vi.hoisted(() => ({ evaluation: false }));

// Probes stand in for the hosted screens: each shows what it was given and offers its callbacks.
vi.mock('./hostedViews', async () => {
  const { useUnsavedWork } = await import('../common/unsavedWork');
  return {
    LibraryView: ({ onOpenProject, onUpload }: LibraryViewProps) => (
      <section aria-label="作品列表">
        <button onClick={() => onOpenProject(5)}>打开作品 5</button>
        <button onClick={onUpload}>上传作品</button>
      </section>
    ),
    ProjectDetailView: ({
      projectId,
      studentId,
      onBack,
      onOpenProject,
    }: ProjectDetailViewProps) => (
      <section aria-label={`作品详情 ${projectId}`}>
        <span>学号 {studentId}</span>
        <button onClick={onBack}>返回</button>
        <button onClick={() => onOpenProject(9)}>相关作品 9</button>
      </section>
    ),
    UploadWizard: ({ onDone, onCancel }: UploadWizardProps) => {
      const [title, setTitle] = useState('');
      useUnsavedWork(title !== '');
      return (
        <section aria-label="上传向导">
          <textarea
            aria-label="作品名称"
            value={title}
            onInput={(e) => setTitle(e.currentTarget.value)}
          />
          <button
            onClick={() => onDone({ id: 30, title, tags: [], status: 'pending', created_at: '' })}
          >
            提交
          </button>
          <button onClick={onCancel}>取消</button>
        </section>
      );
    },
    AiAssistantView: ({ onOpenProject }: AiAssistantViewProps) => (
      <section aria-label="助手">
        <button onClick={() => onOpenProject(12)}>引用作品 12</button>
      </section>
    ),
    EvaluationView: () => {
      if (failing.evaluation) throw new TypeError("Cannot read properties of null (reading 'map')");
      return <section aria-label="综测页" />;
    },
    ProfileView: ({ me, onOpenProject, onSettingsSaved }: ProfileViewProps) => (
      <section aria-label={`我的 ${me.username}`}>
        <button onClick={() => onOpenProject(6)}>我的作品 6</button>
        <button onClick={onSettingsSaved}>设置已保存</button>
      </section>
    ),
  };
});

const server = useFakeServer();
useEmptyStorage();

function renderShell(
  onRefreshSettings = () => {},
  fresh = aUser({ student_id: '2023001' }),
  onLogout = () => {},
) {
  server
    .on('GET /api/me', { body: fresh })
    .on('GET /api/messages', { body: { unread: 0, items: [] } });
  render(
    <HomeShell
      user={aUser()}
      settings={null}
      onRefreshSettings={onRefreshSettings}
      onLogout={onLogout}
    />,
  );
  return userEvent.setup();
}

const tab = (name: string) => screen.getByRole('tab', { name });
const body = () => screen.getByRole('tabpanel');

describe('tab bar', () => {
  it('lists the four tabs and starts on the library list', () => {
    renderShell();
    const tabs = within(screen.getByRole('tablist', { name: '主导航' })).getAllByRole('tab');
    expect(tabs.map((item) => item.textContent)).toEqual(['作品库', 'AI 助手', '综测', '我的']);
    expect(tab('作品库')).toHaveAttribute('aria-selected', 'true');
    expect(within(body()).getByRole('region', { name: '作品列表' })).toBeInTheDocument();
  });

  it('opens a work, follows a related work, and the library tab returns to the list', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '打开作品 5' }));
    expect(screen.getByRole('region', { name: '作品详情 5' })).toHaveTextContent('学号 2023001');

    await user.click(screen.getByRole('button', { name: '相关作品 9' }));
    expect(screen.getByRole('region', { name: '作品详情 9' })).toBeInTheDocument();

    await user.click(tab('作品库'));
    expect(screen.getByRole('region', { name: '作品列表' })).toBeInTheDocument();
  });

  it('keeps the wizard with its entries when the library tab is clicked again', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.type(screen.getByLabelText('作品名称'), '全向轮底盘');

    await user.click(tab('作品库'));
    expect(screen.getByLabelText('作品名称')).toHaveValue('全向轮底盘');
  });

  it('shows the wizard again, empty, after a visit to another tab', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.type(screen.getByLabelText('作品名称'), '全向轮底盘');

    await user.click(tab('综测'));
    await user.click(screen.getByRole('button', { name: '放弃' }));
    expect(screen.getByRole('region', { name: '综测页' })).toBeInTheDocument();
    await user.click(tab('作品库'));
    expect(screen.getByLabelText('作品名称')).toHaveValue('');
  });

  it('signing out asks first while the wizard holds something; "放弃" signs out', async () => {
    localStorage.setItem('glm.user', JSON.stringify(aUser()));
    const onLogout = vi.fn();
    const user = renderShell(undefined, undefined, onLogout);
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.type(screen.getByLabelText('作品名称'), '全向轮底盘');

    await user.click(screen.getByRole('button', { name: '退出登录' }));
    expect(onLogout).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(screen.getByLabelText('作品名称')).toHaveValue('全向轮底盘');
    expect(screen.getByRole('button', { name: '退出登录' })).toHaveFocus();
    expect(onLogout).not.toHaveBeenCalled();

    await user.keyboard('{Enter}');
    await user.click(screen.getByRole('button', { name: '放弃' }));
    expect(onLogout).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('glm.user')).toBeNull();
  });

  it('asks before another tab drops what the wizard holds; "继续编辑" keeps it', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.type(screen.getByLabelText('作品名称'), '全向轮底盘');

    await user.click(tab('我的'));
    const dialog = screen.getByRole('dialog', { name: '放弃未提交的作品？' });
    await user.click(within(dialog).getByRole('button', { name: '继续编辑' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(tab('作品库')).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByLabelText('作品名称')).toHaveValue('全向轮底盘');
    expect(tab('我的')).toHaveFocus();
  });

  it.each([
    { from: 'AI 助手', action: '引用作品 12', id: 12 },
    { from: '我的', action: '我的作品 6', id: 6 },
  ])(
    'opening a work from $from shows its detail even while the wizard was open',
    async ({ from, action, id }) => {
      const user = renderShell();
      await user.click(screen.getByRole('button', { name: '上传作品' }));
      await user.click(tab(from));
      await user.click(screen.getByRole('button', { name: action }));

      expect(tab('作品库')).toHaveAttribute('aria-selected', 'true');
      expect(screen.getByRole('region', { name: `作品详情 ${id}` })).toBeInTheDocument();
      await user.click(screen.getByRole('button', { name: '返回' }));
      expect(screen.getByRole('region', { name: '作品列表' })).toBeInTheDocument();
    },
  );

  it('a finished upload returns to the list and shows the notice', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '打开作品 5' }));
    await user.click(tab('作品库'));
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.type(screen.getByLabelText('作品名称'), '全向轮底盘');
    await user.click(screen.getByRole('button', { name: '提交' }));

    expect(screen.getByRole('region', { name: '作品列表' })).toBeInTheDocument();
    expect(alert).toHaveBeenCalledWith(
      '「全向轮底盘」已提交，进入待审核状态，审核通过后将在作品库展示',
    );
    alert.mockRestore();
  });

  it('the notice shows a long title shortened to one line', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    const title = screen.getByLabelText('作品名称');
    title.focus();
    await user.paste(`${'长'.repeat(50)}\n${'题目\n'.repeat(3000)}`);
    await user.click(screen.getByRole('button', { name: '提交' }));

    expect(alert).toHaveBeenCalledWith(
      `「${'长'.repeat(50)} 题目 题目 题目…」已提交，进入待审核状态，审核通过后将在作品库展示`,
    );
    alert.mockRestore();
  });

  it('a screen that fails while drawing shows the bar with "重试" in its tab; the frame stays usable', async () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    failing.evaluation = true;
    const user = renderShell();
    await user.click(tab('综测'));
    const bar = within(body()).getByRole('alert');
    expect(bar).toHaveTextContent('页面出错了，请稍后重试');
    expect(bar).toHaveClass('boundary-alert');

    failing.evaluation = false;
    await user.click(within(bar).getByRole('button', { name: '重试' }));
    expect(screen.getByRole('region', { name: '综测页' })).toBeInTheDocument();

    failing.evaluation = true;
    await user.click(tab('作品库'));
    await user.click(tab('综测'));
    expect(within(body()).getByRole('alert')).toBeInTheDocument();
    await user.click(tab('作品库'));
    expect(screen.getByRole('region', { name: '作品列表' })).toBeInTheDocument();
    failing.evaluation = false;
    quiet.mockRestore();
  });

  it('cancelling the wizard shows the list', async () => {
    const user = renderShell();
    await user.click(screen.getByRole('button', { name: '上传作品' }));
    await user.click(screen.getByRole('button', { name: '取消' }));
    expect(screen.getByRole('region', { name: '作品列表' })).toBeInTheDocument();
  });

  it('hands the refreshed user to the profile and its settings refresh to the app', async () => {
    const refresh = vi.fn();
    const user = renderShell(refresh, aUser({ username: 'lin2' }));
    await user.click(tab('我的'));
    expect(await screen.findByRole('region', { name: '我的 lin2' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '设置已保存' }));
    expect(refresh).toHaveBeenCalledTimes(1);
  });
});
