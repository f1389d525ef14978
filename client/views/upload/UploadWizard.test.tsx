import { act, render, screen, waitFor, within } from '@testing-library/preact';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { deferred, useFakeServer, type FakeReply } from '../../test-support/fakeServer';
import { aProject } from '../../test-support/records';
import { UnsavedWorkProvider, useUnsavedWorkGuard } from '../common/unsavedWork';
import { UploadWizard } from './UploadWizard';
import { MAX_ATTACHMENT_BYTES } from './wizardRules';

const server = useFakeServer();

const SAMPLE = 'GET /api/projects?page=1&page_size=50';

function show() {
  const onDone = vi.fn();
  const onCancel = vi.fn();
  render(<UploadWizard onDone={onDone} onCancel={onCancel} />);
  return { onDone, onCancel };
}

/** A file that reports `size` bytes without holding them. */
function fileOfSize(name: string, size: number): File {
  const file = new File(['x'], name);
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

/** Stands in for XMLHttpRequest: records the request, reports upload steps, answers on demand. */
class FakeUpload {
  method = '';
  url = '';
  body: unknown;
  status = 0;
  statusText = '';
  responseText = '';
  responseType = '';
  upload: { onprogress: ((event: ProgressEvent) => void) | null } = { onprogress: null };
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  ontimeout: (() => void) | null = null;
  onabort: (() => void) | null = null;
  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }
  setRequestHeader() {}
  send(body: unknown) {
    this.body = body;
  }
  getAllResponseHeaders() {
    return 'content-type: application/json\r\n';
  }
  reportUpload(loaded: number, total: number) {
    this.upload.onprogress?.({ loaded, total, lengthComputable: true } as ProgressEvent);
  }
  answer(status: number, body: unknown) {
    this.status = status;
    this.responseText = JSON.stringify(body);
    this.onload?.();
  }
}

const field = (name: string) => screen.getByRole('textbox', { name });
/** A field that offers suggestions while typing. */
const suggesting = (name: string) => screen.getByRole('combobox', { name });
const editor = (kind: string) => screen.getByRole('group', { name: kind });
const next = (user: UserEvent) => user.click(screen.getByRole('button', { name: '下一步' }));
const errorLine = () => document.querySelector('.upload-error');

async function fillFacts(user: UserEvent) {
  await user.type(field('作品名称'), '视觉分拣小车');
  await user.type(field('一句话简介'), '会自己分拣的小车');
}

async function toGranules(user: UserEvent) {
  await fillFacts(user);
  await next(user);
  expect(
    screen.getByText('逐类填写文本笔记，可选附件（单文件 ≤50MB）；至少填写一类。'),
  ).toBeInTheDocument();
}

async function toConfirm(user: UserEvent) {
  await toGranules(user);
  await user.type(within(editor('踩坑复盘')).getByRole('textbox'), '电机过热');
  await next(user);
}

describe('UploadWizard', () => {
  beforeEach(() => {
    server.on(SAMPLE, {
      body: {
        items: [
          aProject({ track: '硬件赛道', tags: [{ id: 1, name: '视觉' }] }),
          aProject({
            track: '',
            tags: [
              { id: 2, name: 'PID' },
              { id: 3, name: '视觉' },
            ],
          }),
        ],
        total: 2,
      },
    });
  });

  it('starts on step 0 with the current year and the name field focused', async () => {
    show();
    expect(field('年份')).toHaveValue(String(new Date().getFullYear()));
    expect(field('作品名称')).toHaveFocus();
    const steps = within(screen.getByRole('list', { name: '上传步骤' })).getAllByRole('listitem');
    expect(steps.map((step) => step.textContent)).toEqual([
      '1作品信息',
      '2知识颗粒',
      '3标签与确认',
    ]);
    expect(steps[0]).toHaveClass('step active');
  });

  it.each([
    { case: 'a name of spaces', title: '   ', year: '2025', intro: '简介', passes: false },
    {
      case: 'an introduction of U+3000 spaces',
      title: '小车',
      year: '2025',
      intro: '\u3000\u3000',
      passes: false,
    },
    { case: 'a two-digit year', title: '小车', year: '25', intro: '简介', passes: false },
    { case: 'a five-digit year', title: '小车', year: '20255', intro: '简介', passes: false },
    {
      case: 'a year in full-width digits',
      title: '小车',
      year: '２０２５',
      intro: '简介',
      passes: false,
    },
    {
      case: 'a year with spaces around',
      title: '小车',
      year: ' 2025 ',
      intro: '简介',
      passes: true,
    },
  ])('step 0 with $case: passes=$passes', async ({ title, year, intro, passes }) => {
    show();
    const user = userEvent.setup();
    await user.type(field('作品名称'), title);
    await user.clear(field('年份'));
    await user.type(field('年份'), year);
    await user.type(field('一句话简介'), intro);
    await next(user);
    if (passes) {
      expect(errorLine()).toBeNull();
      expect(screen.getByRole('group', { name: '机械结构' })).toBeInTheDocument();
    } else {
      expect(screen.getByRole('alert')).toHaveTextContent(
        '请填写作品名称、4 位年份与一句话简介后再继续',
      );
      expect(field('作品名称')).toHaveValue(title);
    }
  });

  it.each([
    { filled: 'nothing', fill: async () => {}, passes: false },
    {
      filled: 'a note of spaces',
      fill: (user: UserEvent) => user.type(within(editor('机器视觉')).getByRole('textbox'), '   '),
      passes: false,
    },
    {
      filled: 'one note',
      fill: (user: UserEvent) =>
        user.type(within(editor('机器视觉')).getByRole('textbox'), '相机标定'),
      passes: true,
    },
    {
      filled: 'one attachment',
      fill: (user: UserEvent) =>
        user.upload(screen.getByLabelText('物料清单附件'), fileOfSize('bom.xlsx', 10)),
      passes: true,
    },
  ])('step 1 with $filled: passes=$passes', async ({ fill, passes }) => {
    show();
    const user = userEvent.setup();
    await toGranules(user);
    await fill(user);
    await next(user);
    if (passes) {
      expect(screen.getByRole('heading', { name: '确认信息' })).toBeInTheDocument();
    } else {
      expect(screen.getByRole('alert')).toHaveTextContent(
        '至少填写一类知识颗粒（文本或附件）后再继续',
      );
    }
  });

  it('moves the focus off the step buttons on each step change; a repeated Enter never submits', async () => {
    show();
    const user = userEvent.setup();
    await fillFacts(user);
    screen.getByRole('button', { name: '下一步' }).focus();

    await user.keyboard('{Enter}');
    expect(screen.getByRole('heading', { name: '知识颗粒' })).toHaveFocus();
    await user.keyboard('{Enter}{Enter}');
    expect(screen.getByRole('list', { name: '上传步骤' })).toHaveTextContent('✓作品信息2知识颗粒');
    expect(errorLine()).toBeNull();
    await user.type(within(editor('踩坑复盘')).getByRole('textbox'), '电机过热');

    const nextButton = screen.getByRole('button', { name: '下一步' });
    nextButton.focus();
    await user.keyboard('{Enter}');
    expect(screen.getByRole('heading', { name: '标签与确认' })).toHaveFocus();
    expect(nextButton).not.toBeInTheDocument();
    await user.keyboard('{Enter}{Enter}');
    expect(server.requestsTo('POST /api/projects')).toHaveLength(0);

    await user.click(screen.getByRole('button', { name: '上一步' }));
    expect(screen.getByRole('heading', { name: '知识颗粒' })).toHaveFocus();
    await user.click(screen.getByRole('button', { name: '上一步' }));
    expect(field('作品名称')).toHaveFocus();
  });

  it('takes a file of exactly 50 MiB and refuses one byte more, dropping the earlier file', async () => {
    show();
    const user = userEvent.setup();
    await toGranules(user);
    const structure = within(editor('机械结构'));
    await user.type(structure.getByRole('textbox'), '底盘要点');

    await user.upload(
      screen.getByLabelText('机械结构附件'),
      fileOfSize('ok.step', MAX_ATTACHMENT_BYTES),
    );
    expect(structure.getByText('ok.step · 50.0 MB')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();

    await user.upload(
      screen.getByLabelText('机械结构附件'),
      fileOfSize('big.step', MAX_ATTACHMENT_BYTES + 1),
    );
    // The alert stands in the editor of the kind whose picker chose the file.
    const alert = structure.getByRole('alert');
    expect(alert).toHaveTextContent(
      '附件太大：「big.step」（52428801 B）超过单文件 50MB 上限， 已自动跳过该附件，「机械结构」的文字笔记仍在',
    );
    expect(within(alert).getAllByRole('listitem')).toHaveLength(3);
    expect(structure.queryByText(/ok\.step/)).toBeNull();
    expect(screen.getByLabelText<HTMLInputElement>('机械结构附件').files).toHaveLength(0);
    expect(structure.getByRole('textbox')).toHaveValue('底盘要点');

    await user.upload(screen.getByLabelText('电控系统附件'), fileOfSize('wiring.png', 2048));
    expect(screen.queryByRole('alert')).toBeNull();

    await user.upload(
      screen.getByLabelText('机械结构附件'),
      fileOfSize('big.step', MAX_ATTACHMENT_BYTES + 1),
    );
    await user.click(screen.getByRole('button', { name: '移除电控系统附件' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(within(editor('电控系统')).queryByText(/wiring\.png/)).toBeNull();
    expect(
      within(editor('电控系统')).getByRole('button', { name: '+ 选择附件：电控系统' }),
    ).toHaveFocus();
  });

  it('adds tags on ",", Enter and leaving the field; no commas, duplicates or ninth tag', async () => {
    show();
    const user = userEvent.setup();
    await toConfirm(user);
    const tagField = suggesting('标签');

    await user.type(tagField, 'PID,');
    await user.click(tagField);
    await user.paste('a,b,c');
    await user.keyboard('{Enter}');
    await user.type(tagField, 'PID{Enter}');
    expect(tagField).toHaveValue('');
    await user.paste(' , , ');
    await user.keyboard('{Enter}');
    expect(tagField).toHaveValue(' , , ');
    await user.clear(tagField);
    await user.type(tagField, '视觉');
    await user.click(screen.getByRole('heading', { name: '确认信息' }));

    const chips = () =>
      screen.getAllByRole('button', { name: / ×$/ }).map((chip) => chip.textContent);
    expect(chips()).toEqual(['PID ×', 'abc ×', '视觉 ×']);
    expect(screen.getByText('标签：PID、abc、视觉')).toBeInTheDocument();

    for (const tag of ['t4', 't5', 't6', 't7', 't8']) await user.type(tagField, `${tag}{Enter}`);
    await user.type(tagField, 't9{Enter}');
    expect(screen.getByText('最多 8 个标签')).toHaveClass('toast');
    expect(tagField).toHaveValue('t9');
    expect(chips()).toHaveLength(8);

    await user.click(screen.getByRole('button', { name: 'abc ×' }));
    expect(chips()).not.toContain('abc ×');
    // The focus goes on to the next chip, and after the last one to the field.
    expect(screen.getByRole('button', { name: '视觉 ×' })).toHaveFocus();
    await user.click(screen.getByRole('button', { name: 't8 ×' }));
    expect(tagField).toHaveFocus();
  });

  it('after Enter adds a tag, the field keeps the focus and a click on "确认提交" submits', async () => {
    server.on('POST /api/projects', { status: 201, body: aProject({ id: 31 }) });
    const { onDone } = show();
    const user = userEvent.setup();
    await toConfirm(user);
    await user.type(suggesting('标签'), '视{Enter}');
    expect(suggesting('标签')).toHaveFocus();
    expect(suggesting('标签')).toHaveValue('');
    await user.click(screen.getByRole('button', { name: '确认提交' }));
    await waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(screen.getAllByRole('button', { name: / ×$/ }).map((chip) => chip.textContent)).toEqual([
      '视 ×',
    ]);
  });

  it('summarises the work and keeps everything when going back to step 0 and forward again', async () => {
    show();
    const user = userEvent.setup();
    await fillFacts(user);
    await user.type(suggesting('获奖等级'), '一等奖');
    await user.type(suggesting('技术分类'), '机器视觉');
    await next(user);
    await user.type(within(editor('电控系统')).getByRole('textbox'), '接线图');
    await user.upload(screen.getByLabelText('算法代码附件'), fileOfSize('main.py', 300));
    await next(user);
    await user.type(suggesting('标签'), '视觉{Enter}');

    const steps = within(screen.getByRole('list', { name: '上传步骤' })).getAllByRole('listitem');
    expect(steps.map((step) => [step.textContent, step.className])).toEqual([
      ['✓作品信息', 'step done'],
      ['✓知识颗粒', 'step done'],
      ['3标签与确认', 'step active'],
    ]);
    const summary = screen.getByRole('region', { name: '确认信息' });
    expect(summary).toHaveTextContent(
      '视觉分拣小车（' +
        new Date().getFullYear() +
        '） · 一等奖 · 机器视觉会自己分拣的小车' +
        '颗粒：电控系统、算法代码（含附件）标签：视觉' +
        '提交后进入「待审核」状态，管理员审核通过后将在作品库展示。',
      { normalizeWhitespace: false },
    );

    await user.click(screen.getByRole('button', { name: '上一步' }));
    await user.click(screen.getByRole('button', { name: '上一步' }));
    expect(suggesting('获奖等级')).toHaveValue('一等奖');
    await next(user);
    expect(within(editor('算法代码')).getByText('main.py · 300 B')).toBeInTheDocument();
    await next(user);
    expect(screen.getByRole('button', { name: '视觉 ×' })).toBeInTheDocument();
  });

  it('submits once, sending the filled parts, and hands the created work over', async () => {
    const answer = deferred<FakeReply>();
    server.on('POST /api/projects', () => answer.promise);
    const { onDone } = show();
    const user = userEvent.setup();
    await user.type(field('作品名称'), '  视觉分拣小车 ');
    await user.type(field('一句话简介'), '会自己分拣的小车');
    await next(user);
    await user.upload(screen.getByLabelText('算法代码附件'), fileOfSize('main.py', 300));
    await user.type(within(editor('电控系统')).getByRole('textbox'), ' 接线图 ');
    await next(user);

    await user.click(screen.getByRole('button', { name: '确认提交' }));
    const busy = screen.getByRole('button', { name: '提交中…' });
    expect(busy).toBeDisabled();
    expect(screen.getByRole('button', { name: '上一步' })).toBeDisabled();
    await user.click(busy);
    expect(server.requestsTo('POST /api/projects')).toHaveLength(1);

    const created = aProject({ id: 31, title: '视觉分拣小车', status: 'pending' });
    answer.resolve({ body: created });
    await waitFor(() => expect(onDone).toHaveBeenCalledWith(created));
    const form = server.requestsTo('POST /api/projects')[0].body as FormData;
    expect([...form.keys()]).toEqual([
      'title',
      'year',
      'intro',
      'granule_electro',
      'file_algorithm',
    ]);
    expect(form.get('title')).toBe('视觉分拣小车');
    expect(form.get('granule_electro')).toBe('接线图');
  });

  it('above 1 MiB of attachments, shows how much has gone up beside "提交中…"', async () => {
    const MIB = 1024 * 1024;
    const sent: FakeUpload[] = [];
    vi.stubGlobal(
      'XMLHttpRequest',
      class extends FakeUpload {
        override send(body: unknown) {
          super.send(body);
          sent.push(this);
        }
      },
    );
    const { onDone } = show();
    const user = userEvent.setup();
    await fillFacts(user);
    await next(user);
    await user.upload(screen.getByLabelText('机械结构附件'), fileOfSize('chassis.step', 2 * MIB));
    await next(user);
    await user.click(screen.getByRole('button', { name: '确认提交' }));

    expect(sent.map(({ method, url }) => [method, url])).toEqual([
      ['POST', 'http://127.0.0.1:8000/api/projects'],
    ]);
    expect(sent[0].body).toBeInstanceOf(FormData);
    act(() => sent[0].reportUpload(MIB, 2 * MIB));
    expect(screen.getByRole('button', { name: '提交中…' })).toBeDisabled();
    // Progress is told a few times a second, not on every report.
    expect(await screen.findByText('1.0 MB / 2.0 MB')).toBeInTheDocument();
    expect(screen.getByRole('progressbar', { name: '上传进度' })).toHaveAttribute(
      'value',
      String(MIB),
    );

    const created = aProject({ id: 32, title: '视觉分拣小车', status: 'pending' });
    act(() => sent[0].answer(201, created));
    await waitFor(() => expect(onDone).toHaveBeenCalledWith(created));
  });

  it('keeps everything after a failed submission and shows the reason', async () => {
    server.on('POST /api/projects', { status: 400, body: { detail: '标题已存在' } });
    const { onDone } = show();
    const user = userEvent.setup();
    await toConfirm(user);
    await user.click(screen.getByRole('button', { name: '确认提交' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('标题已存在');
    expect(onDone).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: '确认提交' })).toBeEnabled();
    expect(screen.getByText('颗粒：踩坑复盘')).toBeInTheDocument();
  });

  it('offers the suggestions of the sample and leaves at once on "取消上传"', async () => {
    const { onCancel } = show();
    const user = userEvent.setup();
    const options = (input: HTMLElement) =>
      [...(input as HTMLInputElement).list!.options].map((option) => option.value);
    await waitFor(() => expect(options(suggesting('赛道'))).toEqual(['硬件赛道']));
    await toConfirm(user);
    await user.type(suggesting('标签'), '视觉{Enter}');
    expect(options(suggesting('标签'))).toEqual(['PID']);

    await user.click(screen.getByRole('button', { name: '取消上传' }));
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  describe('leaving with something typed or chosen', () => {
    // The wizard as the home frame holds it: its guard asks before anything typed is dropped.
    function GuardedWizard({ onCancel }: { onCancel: () => void }) {
      const { guard, dialog } = useUnsavedWorkGuard();
      return (
        <UnsavedWorkProvider value={guard}>
          <UploadWizard onDone={() => {}} onCancel={onCancel} />
          {dialog}
        </UnsavedWorkProvider>
      );
    }

    function showGuarded() {
      const onCancel = vi.fn();
      render(<GuardedWizard onCancel={onCancel} />);
      return { onCancel, user: userEvent.setup() };
    }

    const cancelButton = () => screen.getByRole('button', { name: '取消上传' });
    const discardDialog = () => screen.queryByRole('dialog', { name: '放弃未提交的作品？' });

    it('leaves at once when nothing was typed', async () => {
      const { onCancel, user } = showGuarded();
      await user.click(cancelButton());
      expect(discardDialog()).toBeNull();
      expect(onCancel).toHaveBeenCalledTimes(1);
    });

    it('asks first; "继续编辑" and Escape stay with everything kept, "放弃" leaves', async () => {
      const { onCancel, user } = showGuarded();
      await user.type(field('作品名称'), '视觉分拣小车');

      await user.click(cancelButton());
      const dialog = discardDialog()!;
      expect(within(dialog).getByRole('button', { name: '继续编辑' })).toHaveFocus();
      await user.tab();
      expect(within(dialog).getByRole('button', { name: '放弃' })).toHaveFocus();
      await user.tab();
      expect(within(dialog).getByRole('button', { name: '继续编辑' })).toHaveFocus();
      await user.click(within(dialog).getByRole('button', { name: '继续编辑' }));
      expect(discardDialog()).toBeNull();
      expect(cancelButton()).toHaveFocus();

      await user.keyboard('{Enter}');
      expect(discardDialog()).not.toBeNull();
      await user.keyboard('{Escape}');
      expect(discardDialog()).toBeNull();
      expect(onCancel).not.toHaveBeenCalled();
      expect(field('作品名称')).toHaveValue('视觉分拣小车');

      await user.click(cancelButton());
      await user.click(screen.getByRole('button', { name: '放弃' }));
      expect(onCancel).toHaveBeenCalledTimes(1);
    });
  });
});
