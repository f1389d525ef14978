import { act, cleanup, render, screen, waitFor, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { EvaluationSubmission, PagedList, User } from '../../core/records';
import { aClaim, aClaimPage, useObjectUrls } from '../../test-support/evaluation';
import { deferred, useFakeServer, type FakeReply } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { clearSession, saveSession } from '../../core/session';
import { EvaluationView } from './EvaluationView';

// Whole screens driven step by step: slow on a machine shared with builds.
vi.setConfig({ testTimeout: 20_000 });

const server = useFakeServer();
const urls = useObjectUrls();
const counsellor = aUser({ is_counselor: true });
const claimsPath = (status: string | null, page: number) =>
  `GET /api/zongce/submissions?${status ? `status=${status}&` : ''}page=${page}`;

async function openTab(name: string, me: User = counsellor) {
  server.on('GET /api/zongce/rules', { body: [] });
  render(<EvaluationView me={me} />);
  await screen.findByText('暂无细则条目，请联系管理员录入');
  await userEvent.click(screen.getByRole('tab', { name }));
}

const page = (list: PagedList<EvaluationSubmission>): FakeReply => ({ body: list });

/** Settles once the client has read the whole answer of `route` (path and query after the verb). */
function readOfLateAnswer(route: string): Promise<void> {
  const read = deferred<void>();
  const path = route.slice(route.indexOf(' ') + 1);
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
    const response = await server.fetch(input, init);
    if (!String(input).endsWith(path)) return response;
    const bytes = new Uint8Array(await response.arrayBuffer());
    let sent = false;
    const body = new ReadableStream<Uint8Array>({
      pull(controller) {
        if (sent) {
          controller.close();
          read.resolve();
          return;
        }
        sent = true;
        controller.enqueue(bytes);
      },
    });
    return new Response(body, { status: response.status, headers: response.headers });
  });
  return read.promise;
}
const card = (text: string) => screen.getByText(text).closest('article') as HTMLElement;
const findCard = async (text: string) =>
  (await screen.findByText(text)).closest('article') as HTMLElement;

describe('我的申报', () => {
  it('shows each claim with its points, comments and times; the review tab is for reviewers only', async () => {
    server.on('GET /api/zongce/submissions/mine', {
      body: {
        items: [
          aClaim({
            id: 1,
            item_name: '通过的',
            status: 'approved',
            points_claimed: 8,
            points_awarded: 7.5,
            review_comment: '按贡献折算',
            reviewed_at: '2026-09-22T09:30:00',
          }),
          aClaim({
            id: 2,
            item_name: '驳回的',
            status: 'rejected',
            points_claimed: null,
            review_comment: '证书模糊',
            description: '补交',
          }),
          aClaim({ id: 3, item_name: '待审的', status: 'pending', review_comment: '不显示' }),
          aClaim({ id: 4, item_name: '奇怪的', status: 'withdrawn' }),
        ],
        total: 4,
      },
    });
    await openTab('我的申报', aUser());
    expect(await screen.findByRole('heading', { name: '我的申报（4）' })).toBeInTheDocument();
    expect(screen.queryByRole('tab', { name: '审核' })).toBeNull();
    expect(card('通过的')).toHaveTextContent('申报分值：8 · 核定加分：7.5');
    expect(card('通过的')).toHaveTextContent('审核备注：按贡献折算');
    expect(card('通过的')).toHaveTextContent('提交于 2026-09-20 10:00 · 审核于 2026-09-22 09:30');
    expect(within(card('驳回的')).getByText('驳回意见：证书模糊')).toHaveClass('reject-reason');
    expect(card('驳回的')).toHaveTextContent('申报分值：—');
    expect(card('驳回的')).toHaveTextContent('说明：补交');
    expect(card('待审的')).not.toHaveTextContent('不显示');
    expect(card('待审的')).not.toHaveTextContent('核定加分');
    expect(card('通过的')).not.toHaveTextContent('申报人');
    expect(within(card('奇怪的')).getByText('withdrawn')).toHaveAttribute('class', 'status-badge');
    expect(within(card('通过的')).getByText('已通过')).toHaveClass('st-approved');
  });

  it('a failed load counts 0 and shows the failure text', async () => {
    server.on('GET /api/zongce/submissions/mine', { status: 500, body: {} });
    await openTab('我的申报', aUser());
    expect(await screen.findByText('服务器开小差了，请稍后重试')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: '我的申报（0）' })).toBeInTheDocument();
  });
});

describe('审核', () => {
  it.each([
    [20, false],
    [21, true],
  ])('a total of %i shows a pager: %s', async (total, pager) => {
    server.on(claimsPath('pending', 1), page(aClaimPage(20, total)));
    await openTab('审核');
    await screen.findByText('条目 1');
    expect(screen.queryByRole('navigation', { name: '翻页' }) !== null).toBe(pager);
    if (pager) {
      expect(screen.getByText('1 / 2')).toHaveClass('page-ind');
      expect(screen.getByRole('button', { name: '上一页' })).toBeDisabled();
    }
  });

  it('names a requester without name by id and without student id leaves out the parentheses', async () => {
    server.on(
      claimsPath('pending', 1),
      page({
        items: [
          aClaim({
            id: 1,
            item_name: '甲',
            requester_username: null,
            user_id: 42,
            requester_student_id: '',
          }),
          aClaim({
            id: 2,
            item_name: '乙',
            requester_username: 'lin',
            requester_student_id: '2023001',
          }),
        ],
        total: 2,
      }),
    );
    await openTab('审核');
    expect(await screen.findByText('申报人：#42', { exact: false })).toHaveTextContent(
      /^申报人：#42$/,
    );
    expect(within(card('乙')).getByText(/申报人/)).toHaveTextContent('申报人：lin（2023001）');
  });

  it('a filter chosen on page 3 loads page 1 of that filter; an outdated answer is dropped', async () => {
    server.on(claimsPath('pending', 1), page(aClaimPage(20, 60)));
    server.on(claimsPath('pending', 2), page(aClaimPage(20, 60, 21)));
    const slow = deferred<FakeReply>();
    server.on(claimsPath('pending', 3), () => slow.promise);
    server.on(claimsPath('approved', 1), page(aClaimPage(1, 1, 500)));
    await openTab('审核');
    await screen.findByText('条目 1');
    await userEvent.click(screen.getByRole('button', { name: '下一页' }));
    await screen.findByText('条目 21');
    await userEvent.click(screen.getByRole('button', { name: '下一页' }));
    expect(screen.getByText('3 / 3')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('tab', { name: '已通过' }));
    await screen.findByText('条目 500');
    await act(async () => slow.resolve(page(aClaimPage(20, 60, 41))));
    expect(screen.queryByText('条目 41')).toBeNull();
    expect(screen.getByText('条目 500')).toBeInTheDocument();
    expect(server.requestsTo(claimsPath('approved', 1))).toHaveLength(1);
  });

  it('approves with changed points, then reloads the page', async () => {
    server.on(
      claimsPath('pending', 1),
      page({ items: [aClaim({ id: 9, points_claimed: 8 })], total: 1 }),
    );
    server.on('POST /api/zongce/submissions/9/review', { body: {} });
    await openTab('审核');
    // The row's actions say which claim they act on.
    expect(
      await screen.findByRole('button', { name: '驳回：国家级一等奖（chenhao）' }),
    ).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: '通过：国家级一等奖（chenhao）' }));
    const dialog = screen.getByRole('dialog', { name: '通过「国家级一等奖」' });
    expect(dialog).toHaveTextContent('申报人：chenhao · 申报分值：8');
    const points = within(dialog).getByLabelText('核定加分（可修改）');
    expect(points).toHaveFocus();
    expect(points).toHaveValue(8);
    await userEvent.clear(points);
    await userEvent.type(points, '6.5');
    await userEvent.click(within(dialog).getByRole('button', { name: '确认通过' }));
    expect(await screen.findByText('已通过', { selector: '.toast' })).toBeInTheDocument();
    expect(server.requestsTo('POST /api/zongce/submissions/9/review')[0].body).toEqual({
      status: 'approve',
      comment: null,
      points_awarded: 6.5,
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(server.requestsTo(claimsPath('pending', 1))).toHaveLength(2));
  });

  it('a review holds the busy flag until the reloaded page has arrived', async () => {
    server.on(
      claimsPath('pending', 1),
      page({
        items: [aClaim({ id: 9, item_name: '甲' }), aClaim({ id: 10, item_name: '乙' })],
        total: 2,
      }),
    );
    server.on('POST /api/zongce/submissions/9/review', { body: {} });
    await openTab('审核');
    const reload = deferred<FakeReply>();
    await userEvent.click(within(await findCard('甲')).getByRole('button', { name: /^通过：/ }));
    server.on(claimsPath('pending', 1), () => reload.promise);
    await userEvent.click(screen.getByRole('button', { name: '确认通过' }));
    await waitFor(() => expect(server.requestsTo(claimsPath('pending', 1))).toHaveLength(2));
    expect(within(card('乙')).getByRole('button', { name: /^通过：/ })).toBeDisabled();
    await act(async () =>
      reload.resolve(page({ items: [aClaim({ id: 10, item_name: '乙' })], total: 1 })),
    );
    await waitFor(() =>
      expect(within(card('乙')).getByRole('button', { name: /^通过：/ })).toBeEnabled(),
    );
    expect(screen.queryByText('甲')).toBeNull();
  });

  it.each([
    {
      row: 'a row with one after it',
      verb: '通过',
      reviewed: 9,
      left: [10],
      focused: () => screen.getByRole('button', { name: '通过：乙（chenhao）' }),
    },
    {
      row: 'the last row',
      verb: '驳回',
      reviewed: 10,
      left: [9],
      focused: () => screen.getByRole('heading', { name: '审核' }),
    },
  ])(
    'after confirming $verb on $row the keyboard goes on from the next row, else from the heading',
    async ({ verb, reviewed, left, focused }) => {
      const claims = [aClaim({ id: 9, item_name: '甲' }), aClaim({ id: 10, item_name: '乙' })];
      server.on(claimsPath('pending', 1), page({ items: claims, total: 2 }));
      server.on(`POST /api/zongce/submissions/${reviewed}/review`, { body: {} });
      await openTab('审核');
      const name = claims.find((claim) => claim.id === reviewed)?.item_name;
      await userEvent.click(
        await screen.findByRole('button', { name: `${verb}：${name}（chenhao）` }),
      );
      server.on(
        claimsPath('pending', 1),
        page({ items: claims.filter((claim) => left.includes(claim.id)), total: 1 }),
      );
      if (verb === '驳回') await userEvent.type(screen.getByRole('textbox'), '图片模糊');
      await userEvent.click(screen.getByRole('button', { name: `确认${verb}` }));
      await waitFor(() => expect(focused()).toHaveFocus());
      expect(screen.queryByText(name as string)).toBeNull();
    },
  );

  it('a claim without points opens with an empty field and sends no awarded points', async () => {
    server.on(
      claimsPath('pending', 1),
      page({ items: [aClaim({ id: 9, points_claimed: null })], total: 1 }),
    );
    server.on('POST /api/zongce/submissions/9/review', { body: {} });
    await openTab('审核');
    await userEvent.click(await screen.findByRole('button', { name: /^通过：/ }));
    expect(screen.getByLabelText('核定加分（可修改）')).toHaveValue(null);
    await userEvent.click(screen.getByRole('button', { name: '确认通过' }));
    await screen.findByText('已通过', { selector: '.toast' });
    expect(server.requestsTo('POST /api/zongce/submissions/9/review')[0].body).toMatchObject({
      points_awarded: null,
    });
  });

  it('a rejection needs a comment that is more than spaces; a failure keeps the dialog', async () => {
    server.on(claimsPath('pending', 1), page({ items: [aClaim({ id: 9 })], total: 1 }));
    server.on('POST /api/zongce/submissions/9/review', {
      status: 409,
      body: { detail: '该申报已审核' },
    });
    await openTab('审核');
    await userEvent.click(await screen.findByRole('button', { name: /^驳回：/ }));
    const dialog = screen.getByRole('dialog', { name: '驳回「国家级一等奖」' });
    const comment = within(dialog).getByRole('textbox');
    expect(comment).toHaveFocus();
    const confirm = within(dialog).getByRole('button', { name: '确认驳回' });
    expect(confirm).toBeDisabled();
    await userEvent.type(comment, '　 ');
    expect(confirm).toBeDisabled();
    await userEvent.type(comment, '图片模糊');
    await userEvent.click(confirm);
    expect(await screen.findByText('该申报已审核')).toBeInTheDocument();
    expect(server.requestsTo('POST /api/zongce/submissions/9/review')[0].body).toEqual({
      status: 'reject',
      comment: '图片模糊',
      points_awarded: null,
    });
    expect(within(dialog).getByRole('textbox')).toHaveValue('　 图片模糊');
  });

  it('Escape closes the dialog without a request', async () => {
    server.on(claimsPath('pending', 1), page({ items: [aClaim({ id: 9 })], total: 1 }));
    await openTab('审核');
    await userEvent.click(await screen.findByRole('button', { name: /^驳回：/ }));
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(server.requestsTo('POST /api/zongce/submissions/9/review')).toHaveLength(0);
  });
});

describe('proof thumbnails', () => {
  const files = [
    { id: 11, file_name: 'a.png' },
    { id: 12, file_name: null },
    { id: 13, file_name: 'c.png' },
  ];
  const filePath = (id: number) => `GET /api/zongce/submissions/5/files/${id}`;

  it('fetches one after another with the token, keeps a failed one spinning and zooms an arrived one', async () => {
    saveSession('tok-1', aUser(), false);
    const first = deferred<FakeReply>();
    server.on(filePath(11), () => first.promise);
    server.on(filePath(12), { status: 404, body: { detail: '证明材料不存在' } });
    server.on(filePath(13), { body: 'png' });
    server.on(
      'GET /api/zongce/submissions/mine',
      page({ items: [aClaim({ id: 5, files })], total: 1 }),
    );
    await openTab('我的申报', aUser());
    await screen.findByRole('button', { name: 'a.png' });
    expect(server.requestsTo(filePath(12))).toHaveLength(0);
    await act(async () => first.resolve({ body: 'png' }));
    const zoomable = await screen.findByRole('button', { name: '查看 c.png' });
    expect(screen.getByRole('button', { name: '材料图' })).toBeDisabled();
    expect(
      within(screen.getByRole('button', { name: '材料图' })).getByRole('status', {
        name: '加载中',
      }),
    ).toBeInTheDocument();
    expect(server.requestsTo(filePath(11))[0].headers.get('Authorization')).toBe('Bearer tok-1');

    await userEvent.click(zoomable);
    const zoom = screen.getByRole('dialog', { name: '证明材料' });
    await userEvent.click(within(zoom).getByRole('img'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await userEvent.click(zoom.parentElement as HTMLElement);
    expect(screen.queryByRole('dialog')).toBeNull();

    // Beside the image, within the frame that holds it and "关闭", is the overlay too.
    await userEvent.click(zoomable);
    await userEvent.click(screen.getByRole('dialog', { name: '证明材料' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    clearSession();
  });

  it.each([
    { answer: 'a late image', reply: { body: 'late' } },
    { answer: 'a late failure', reply: { status: 404, body: { detail: '证明材料不存在' } } },
  ])(
    'leaving stops the remaining fetches; $answer changes nothing and nothing stays unreleased',
    async ({ reply }) => {
      const late = deferred<FakeReply>();
      server.on(filePath(11), { body: 'png' });
      server.on(filePath(12), () => late.promise);
      server.on(
        'GET /api/zongce/submissions/mine',
        page({ items: [aClaim({ id: 5, files })], total: 1 }),
      );
      const lateRead = readOfLateAnswer(filePath(12));
      await openTab('我的申报', aUser());
      await screen.findByRole('button', { name: '查看 a.png' });
      await waitFor(() => expect(server.requestsTo(filePath(12))).toHaveLength(1));
      cleanup();
      late.resolve(reply);
      // The late answer is read to its end, and what follows its reading has run, before checking.
      await act(() => lateRead);
      await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
      expect(server.requestsTo(filePath(13))).toHaveLength(0);
      expect(urls.created).toHaveLength(1);
      expect(urls.live()).toEqual([]);
    },
  );

  it('a reload of the list fetches the images again and releases the old copies', async () => {
    server.on(filePath(11), { body: 'png' });
    server.on(filePath(12), { body: 'png' });
    server.on(filePath(13), { body: 'png' });
    server.on(claimsPath('pending', 1), page({ items: [aClaim({ id: 5, files })], total: 1 }));
    server.on('POST /api/zongce/submissions/5/review', { body: {} });
    await openTab('审核');
    await screen.findByRole('button', { name: '查看 c.png' });
    expect(urls.created).toHaveLength(3);
    await userEvent.click(screen.getByRole('button', { name: /^通过：/ }));
    await userEvent.click(screen.getByRole('button', { name: '确认通过' }));
    await waitFor(() => expect(urls.created).toHaveLength(6));
    expect(urls.live()).toEqual(urls.created.slice(3));
  });
});
