import { cleanup, render, screen, waitFor, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { EvaluationRule } from '../../core/records';
import { aFile, aRule, useObjectUrls } from '../../test-support/evaluation';
import { useFakeServer } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { EvaluationView } from './EvaluationView';

// Whole screens driven step by step: slow on a machine shared with builds.
vi.setConfig({ testTimeout: 20_000 });

const server = useFakeServer();
const urls = useObjectUrls();
const RULES = 'GET /api/zongce/rules';

function show(rules: EvaluationRule[], me = aUser()) {
  server.on(RULES, { body: rules });
  server.on('GET /api/zongce/submissions/mine', { body: { items: [], total: 0 } });
  return render(<EvaluationView me={me} />);
}

const admin = aUser({ is_admin: true });
const groupHead = (category: string) =>
  screen.getByRole('button', { name: new RegExp(`^${category}`) });

describe('rules tab', () => {
  it('groups active rules and expands the first rule’s category even when that rule is inactive', async () => {
    show([
      aRule({ id: 1, category: '文体活动', name: '旧细则', is_active: false }),
      aRule({ id: 2, category: '学业学术', name: '国家级一等奖' }),
      aRule({
        id: 3,
        category: '文体活动',
        name: '分享会主讲',
        detail: null,
        note: null,
        points: 0.5,
      }),
    ]);
    await screen.findByText('分享会主讲');
    const heads = screen
      .getAllByRole('button', { expanded: true })
      .concat(screen.getAllByRole('button', { expanded: false }));
    expect(heads.map((head) => head.textContent)).toEqual(['文体活动1 条▾', '学业学术1 条▸']);
    expect(screen.queryByText('国家级一等奖')).toBeNull();
    expect(screen.queryByText('旧细则')).toBeNull();
    expect(screen.getByText('+0.5 分')).toBeInTheDocument();
    await userEvent.click(groupHead('学业学术'));
    expect(screen.getByText('国家级一等奖')).toBeInTheDocument();
    expect(screen.getByText('国家级赛事一等奖 · 需上传获奖证书')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '+ 新增细则' })).toBeNull();
  });

  it('searches name, detail and note without case, never the category', async () => {
    show([
      aRule({ id: 1, name: 'RoboMaster 一等奖', detail: null, note: null }),
      aRule({ id: 2, name: '软件著作权', detail: '第一著作权人', note: null }),
    ]);
    const search = await screen.findByRole('searchbox', { name: '搜索细则条目' });
    await userEvent.type(search, '  robomaster ');
    expect(groupHead('学业学术')).toHaveTextContent('1 条');
    expect(screen.getByText('RoboMaster 一等奖')).toBeInTheDocument();
    await userEvent.clear(search);
    await userEvent.type(search, '学业学术');
    expect(screen.queryByRole('button', { name: /^学业学术/ })).toBeNull();
    expect(screen.queryByText('暂无细则条目，请联系管理员录入')).toBeNull();
  });

  it('shows the failure text, or the empty text when no rule is active', async () => {
    server.on(RULES, { status: 500, body: {} });
    const { unmount } = render(<EvaluationView me={aUser()} />);
    expect(await screen.findByText('服务器开小差了，请稍后重试')).toBeInTheDocument();
    unmount();
    show([aRule({ is_active: false })]);
    expect(await screen.findByText('暂无细则条目，请联系管理员录入')).toBeInTheDocument();
  });

  it('an administrator creates a rule without an empty note and edits one clearing its detail', async () => {
    show([aRule({ id: 4, detail: '旧说明', note: '旧备注', points: 12.5 })], admin);
    server.on('POST /api/zongce/rules', { status: 201, body: {} });
    server.on('PUT /api/zongce/rules/4', { body: {} });

    await userEvent.click(await screen.findByRole('button', { name: '+ 新增细则' }));
    let dialog = screen.getByRole('dialog', { name: '新增细则' });
    const save = within(dialog).getByRole('button', { name: '保存' });
    expect(within(dialog).getByLabelText('类别')).toHaveValue('学业学术');
    await userEvent.type(within(dialog).getByLabelText('条目名称'), ' 校运会前三名 ');
    expect(save).toBeDisabled();
    await userEvent.type(within(dialog).getByLabelText('加分分值'), '1.5');
    await userEvent.type(within(dialog).getByLabelText('细则说明（选填）'), '个人项目');
    await userEvent.click(save);
    await screen.findByText('细则已新增');
    expect(server.requestsTo('POST /api/zongce/rules')[0].body).toEqual({
      category: '学业学术',
      name: '校运会前三名',
      detail: '个人项目',
      points: 1.5,
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(server.requestsTo(RULES)).toHaveLength(2));

    await userEvent.click(screen.getByRole('button', { name: '编辑「国家级一等奖」' }));
    dialog = screen.getByRole('dialog', { name: '编辑细则' });
    expect(within(dialog).getByLabelText('加分分值')).toHaveValue(12.5);
    await userEvent.clear(within(dialog).getByLabelText('细则说明（选填）'));
    await userEvent.click(within(dialog).getByRole('button', { name: '保存' }));
    await screen.findByText('细则已更新');
    expect(server.requestsTo('PUT /api/zongce/rules/4')[0].body).toEqual({
      category: '学业学术',
      name: '国家级一等奖',
      detail: null,
      points: 12.5,
      note: '旧备注',
    });
  });

  it('a failed save keeps the dialog open with what was typed', async () => {
    show([], admin);
    server.on('POST /api/zongce/rules', { status: 422, body: { detail: '类别过长' } });
    await userEvent.click(await screen.findByRole('button', { name: '+ 新增细则' }));
    const dialog = screen.getByRole('dialog', { name: '新增细则' });
    await userEvent.type(within(dialog).getByLabelText('条目名称'), '条目');
    await userEvent.type(within(dialog).getByLabelText('加分分值'), '2');
    await userEvent.click(within(dialog).getByRole('button', { name: '保存' }));
    expect(await screen.findByText('类别过长')).toBeInTheDocument();
    expect(within(dialog).getByLabelText('条目名称')).toHaveValue('条目');
  });

  it('administrators see deactivated rules dimmed and switch them on again', async () => {
    show(
      [aRule({ id: 1, name: '在用' }), aRule({ id: 2, name: '旧细则', is_active: false })],
      admin,
    );
    server.on('DELETE /api/zongce/rules/1', { status: 204 });
    server.on('PUT /api/zongce/rules/2', { body: {} });
    const old = (await screen.findByText('旧细则')).closest('li') as HTMLElement;
    expect(old).toHaveClass('zc-rule-off');
    expect(within(old).getByText('已停用')).toBeInTheDocument();
    await userEvent.click(within(old).getByRole('button', { name: '启用「旧细则」' }));
    expect(await screen.findByText('细则已启用')).toBeInTheDocument();
    expect(server.requestsTo('PUT /api/zongce/rules/2')[0].body).toEqual({ is_active: true });

    await userEvent.click(screen.getByRole('button', { name: '停用「在用」' }));
    expect(await screen.findByText('细则已停用（历史申报不受影响）')).toBeInTheDocument();
    expect(server.requestsTo('DELETE /api/zongce/rules/1')).toHaveLength(1);
  });
});

describe('submit tab', () => {
  const user = () => userEvent.setup({ applyAccept: false });

  async function openSubmit(rules: EvaluationRule[], me = aUser()) {
    show(rules, me);
    await screen.findAllByRole('button', { expanded: true });
    await userEvent.click(screen.getByRole('tab', { name: '申报' }));
  }

  const chooser = () => screen.getByLabelText('证明材料图片（必填，1~6 张，单张 ≤10MB）');

  it('sends the chosen rule, points, description and images in order, then shows the member’s claims', async () => {
    await openSubmit([
      aRule({ id: 7, name: '分享会主讲', points: 0.5, detail: null, note: '需海报' }),
    ]);
    server.on('POST /api/zongce/submissions', { status: 201, body: {} });
    await userEvent.selectOptions(screen.getByLabelText('细则条目'), '分享会主讲（+0.5 分）');
    expect(screen.getByLabelText('申报分值（选填，辅导员最终核定）')).toHaveValue(0.5);
    expect(screen.getByText('「分享会主讲」基准 +0.5 分 · 需海报')).toBeInTheDocument();
    await userEvent.clear(screen.getByLabelText('申报分值（选填，辅导员最终核定）'));
    await userEvent.type(screen.getByLabelText('补充说明（选填）'), '  11 月主讲  ');
    await user().upload(chooser(), [aFile('b.png'), aFile('a.jpg'), aFile('c.gif')]);
    await userEvent.click(screen.getByRole('button', { name: '提交申报' }));

    expect(await screen.findByText('已提交，等待辅导员审核')).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: '我的申报', selected: true })).toBeInTheDocument();
    const form = server.requestsTo('POST /api/zongce/submissions')[0].body as FormData;
    expect([...form.keys()]).toEqual(['rule_id', 'description', 'files', 'files', 'files']);
    expect(form.get('rule_id')).toBe('7');
    expect(form.get('description')).toBe('11 月主讲');
    expect(form.getAll('files').map((file) => (file as File).name)).toEqual([
      'b.png',
      'a.jpg',
      'c.gif',
    ]);
    expect(urls.created).toHaveLength(3);
    expect(urls.live()).toEqual([]);

    await userEvent.click(screen.getByRole('tab', { name: '申报' }));
    expect(screen.getByLabelText('细则条目')).toHaveValue('');
    expect(screen.queryByRole('button', { name: /^移除/ })).toBeNull();
  });

  it('reports a missing rule before anything else, then a missing image', async () => {
    await openSubmit([aRule()]);
    await userEvent.click(screen.getByRole('button', { name: '提交申报' }));
    expect(screen.getByRole('alert')).toHaveTextContent('请选择对应的综测细则条目');
    await userEvent.selectOptions(screen.getByLabelText('细则条目'), '国家级一等奖（+8 分）');
    await userEvent.click(screen.getByRole('button', { name: '提交申报' }));
    expect(screen.getByRole('alert')).toHaveTextContent('请至少上传 1 张证明材料图片');
    expect(server.requestsTo('POST /api/zongce/submissions')).toHaveLength(0);
  });

  it('joins the rejections of one choice with "；", keeps six, and a clean choice clears them', async () => {
    await openSubmit([aRule()]);
    const files = [aFile('photo'), ...Array.from({ length: 7 }, (_, i) => aFile(`p${i + 1}.png`))];
    await user().upload(chooser(), files);
    expect(screen.getByRole('alert')).toHaveTextContent(
      'photo（仅支持 png/jpg/jpeg/webp/bmp/gif）；至多 6 张，p7.png 未添加',
    );
    expect(screen.getAllByRole('button', { name: /^移除/ })).toHaveLength(6);
    await userEvent.click(screen.getByRole('button', { name: '移除 p2.png' }));
    await user().upload(chooser(), [aFile('again.png')]);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(urls.revoked).toEqual([urls.created[1]]);
  });

  it('releases the previews still chosen when the view is left', async () => {
    await openSubmit([aRule()]);
    await user().upload(chooser(), [aFile('a.png'), aFile('b.png')]);
    expect(urls.live()).toHaveLength(2);
    cleanup();
    expect(urls.live()).toEqual([]);
  });

  it('a rule deactivated while selected is no longer selected', async () => {
    await openSubmit(
      [aRule({ id: 1, name: '国家级一等奖' }), aRule({ id: 2, name: '省级' })],
      admin,
    );
    await userEvent.selectOptions(screen.getByLabelText('细则条目'), '国家级一等奖（+8 分）');
    expect(screen.getByText(/^「国家级一等奖」基准/)).toBeInTheDocument();
    await user().upload(chooser(), [aFile('a.png')]);

    server.on('DELETE /api/zongce/rules/1', { status: 204 });
    await userEvent.click(screen.getByRole('tab', { name: '细则' }));
    server.on(RULES, {
      body: [aRule({ id: 1, is_active: false }), aRule({ id: 2, name: '省级' })],
    });
    await userEvent.click(screen.getByRole('button', { name: '停用「国家级一等奖」' }));
    await screen.findByText('细则已停用（历史申报不受影响）');
    await waitFor(() => expect(server.requestsTo(RULES)).toHaveLength(2));
    await userEvent.click(screen.getByRole('tab', { name: '申报' }));
    expect(screen.queryByText(/^「国家级一等奖」基准/)).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: '提交申报' }));
    expect(screen.getByRole('alert')).toHaveTextContent('请选择对应的综测细则条目');
    expect(server.requestsTo('POST /api/zongce/submissions')).toHaveLength(0);
  });
});
