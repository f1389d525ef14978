import { act, render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import {
  deferred,
  unreachable,
  useFakeServer,
  type FakeReply,
} from '../../test-support/fakeServer';
import { restoreNetworkStatus, setNetworkStatus } from '../../test-support/network';
import { aPage, aProject } from '../../test-support/records';
import { LibraryView } from './LibraryView';

const server = useFakeServer();

const list = (query: string) => `GET /api/projects?${query}`;
const FACETS = list('page=1&page_size=50');
const PAGE_1 = list('page=1&page_size=8');
const NOTHING = { body: { items: [], total: 0 } };

function show() {
  const onOpenProject = vi.fn();
  const onUpload = vi.fn();
  render(<LibraryView onOpenProject={onOpenProject} onUpload={onUpload} />);
  return { onOpenProject, onUpload };
}

/**
 * Moves the faked clock on, then lets the loads this started answer and reach the screen (effects
 * run when an act ends, so a load started by a timer needs a further round).
 */
async function settle(ms = 0) {
  for (const step of [ms, 0, 0]) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(step);
    });
  }
}

const user = () => userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
const searchBox = () => screen.getByRole('textbox', { name: '全局关键词搜索' });
/** A work's card: its accessible name starts with the title (and "作品 1" is not "作品 10"). */
const cardNamed = (title: string) => new RegExp(`^${title}(?![0-9])`);
const pathsSince = (count: number) => server.requests.slice(count).map((request) => request.path);

describe('LibraryView', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    server.on(FACETS, { body: { items: [aProject({ track: '硬件赛道', year: 2024 })], total: 1 } });
  });
  afterEach(() => {
    vi.useRealTimers();
    restoreNetworkStatus();
  });

  describe('on page 3, a new search or filter shows page 1 of the new result, loaded once', () => {
    beforeEach(() => {
      for (const page of [1, 2, 3]) {
        server.on(list(`page=${page}&page_size=8`), { body: aPage(8, 30, page * 8 - 7) });
      }
      server.on(list('q=arm&page=1&page_size=8'), { body: aPage(2, 2, 40) });
      server.on(list('track=%E7%A1%AC%E4%BB%B6%E8%B5%9B%E9%81%93&page=1&page_size=8'), {
        body: aPage(2, 2, 40),
      });
    });

    async function onPage3() {
      show();
      await settle();
      const clicks = user();
      for (let turn = 0; turn < 2; turn += 1) {
        await clicks.click(screen.getByRole('button', { name: '下一页' }));
        await settle();
      }
      expect(screen.getByText('第 3 / 4 页 · 共 30 个作品')).toBeInTheDocument();
      return clicks;
    }

    it.each([
      {
        change: 'typing a search',
        act: async (clicks: ReturnType<typeof user>) => {
          await clicks.type(searchBox(), ' arm ');
          await settle(400);
        },
        path: '/api/projects?q=arm&page=1&page_size=8',
      },
      {
        change: 'toggling a chip',
        act: async (clicks: ReturnType<typeof user>) => {
          await clicks.click(screen.getByRole('button', { name: '硬件赛道' }));
          await settle();
        },
        path: '/api/projects?track=%E7%A1%AC%E4%BB%B6%E8%B5%9B%E9%81%93&page=1&page_size=8',
      },
    ])('$change', async ({ act: change, path }) => {
      const clicks = await onPage3();
      const before = server.requests.length;
      await change(clicks);
      expect(pathsSince(before)).toEqual([path]);
      expect(screen.getByText('第 1 / 1 页 · 共 2 个作品')).toBeInTheDocument();
    });
  });

  it('typing within the delay applies once; a search of spaces applies as no search', async () => {
    server.on(PAGE_1, { body: aPage(1, 1) });
    server.on(list('q=abc&page=1&page_size=8'), { body: aPage(1, 1, 5) });
    show();
    await settle();
    const before = server.requests.length;
    const typing = user();
    await typing.type(searchBox(), 'abc');
    await settle(399);
    expect(pathsSince(before)).toEqual([]);
    await settle(1);
    expect(pathsSince(before)).toEqual(['/api/projects?q=abc&page=1&page_size=8']);

    await typing.clear(searchBox());
    await typing.type(searchBox(), '   ');
    await settle(400);
    expect(pathsSince(before).at(-1)).toBe('/api/projects?page=1&page_size=8');
  });

  it('sends the search from the delay timer itself, without waiting for a render', async () => {
    server.on(PAGE_1, { body: aPage(1, 1) });
    server.on(list('q=arm&page=1&page_size=8'), { body: aPage(1, 1, 5) });
    show();
    await settle();
    await user().type(searchBox(), 'arm');
    const before = server.requests.length;
    vi.advanceTimersByTime(400);
    expect(pathsSince(before)).toEqual(['/api/projects?q=arm&page=1&page_size=8']);
  });

  it('Enter searches at once, and the running delay then sends nothing more', async () => {
    server.on(PAGE_1, { body: aPage(1, 1) });
    server.on(list('q=arm&page=1&page_size=8'), {
      body: { items: [aProject({ title: '机械臂' })], total: 1 },
    });
    show();
    await settle();
    const before = server.requests.length;
    await user().type(searchBox(), ' arm {Enter}');
    await settle();
    expect(pathsSince(before)).toEqual(['/api/projects?q=arm&page=1&page_size=8']);
    expect(screen.getByRole('button', { name: cardNamed('机械臂') })).toBeInTheDocument();
    await settle(400);
    expect(pathsSince(before)).toHaveLength(1);
  });

  it('drops the answer of an earlier load that arrives after a later one', async () => {
    const firstAnswer = deferred<FakeReply>();
    server.on(PAGE_1, () => firstAnswer.promise);
    server.on(list('q=new&page=1&page_size=8'), {
      body: { items: [aProject({ title: '新答案' })], total: 1 },
    });
    show();
    await user().type(searchBox(), 'new');
    await settle(400);
    expect(screen.getByRole('button', { name: cardNamed('新答案') })).toBeInTheDocument();

    firstAnswer.resolve({ body: { items: [aProject({ title: '旧答案' })], total: 1 } });
    await settle();
    expect(screen.queryByRole('button', { name: cardNamed('旧答案') })).toBeNull();
    expect(screen.getByRole('button', { name: cardNamed('新答案') })).toBeInTheDocument();
    expect(screen.queryByText('加载中…')).toBeNull();
  });

  it('judges the empty state by the applied search, not by text still within its delay', async () => {
    server.on(PAGE_1, NOTHING);
    server.on(list('q=x&page=1&page_size=8'), NOTHING);
    show();
    await settle();
    expect(screen.getByText('作品库还是空的')).toBeInTheDocument();

    await user().type(searchBox(), 'x');
    await settle(200);
    expect(screen.getByText('作品库还是空的')).toBeInTheDocument();
    await settle(200);
    expect(screen.getByText('换个筛法试试')).toBeInTheDocument();
    expect(screen.queryByText('作品库还是空的')).toBeNull();
  });

  it('with a filter and no result offers to clear filter and search at once', async () => {
    server.on(PAGE_1, NOTHING);
    server.on(list('year=2024&page=1&page_size=8'), NOTHING);
    const { onUpload } = show();
    await settle();
    const clicks = user();
    await clicks.click(screen.getByRole('button', { name: '+ 上传第一个作品' }));
    expect(onUpload).toHaveBeenCalledTimes(1);

    await clicks.click(screen.getByRole('button', { name: '2024' }));
    await settle();
    expect(screen.getByText('当前条件下没有作品，清掉条件或许有惊喜')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '2024', pressed: true })).toBeInTheDocument();

    const before = server.requests.length;
    await clicks.click(screen.getByRole('button', { name: '清除筛选与搜索' }));
    await settle();
    expect(pathsSince(before)).toEqual(['/api/projects?page=1&page_size=8']);
    expect(screen.getByRole('button', { name: '2024', pressed: false })).toBeInTheDocument();
    expect(screen.getByText('作品库还是空的')).toBeInTheDocument();
  });

  it.each([
    { answer: [], shape: 'a list' },
    { answer: { items: null, total: 0 }, shape: 'null items' },
    {
      answer: { items: [aProject({ title: null as unknown as string })], total: 1 },
      shape: 'a null title',
    },
    {
      answer: { items: [aProject({ tags: 'abc' as unknown as [] })], total: 1 },
      shape: 'text as tags',
    },
  ])(
    'an answer with $shape shows the load failure with "重试", which recovers',
    async ({ answer }) => {
      server.on(PAGE_1, { body: answer });
      show();
      await settle();
      expect(screen.getByRole('alert')).toHaveTextContent('🔌加载失败，请稍后重试重试');
      expect(screen.queryByText('作品库还是空的')).toBeNull();

      server.on(PAGE_1, { body: aPage(1, 1) });
      await user().click(screen.getByRole('button', { name: '重试' }));
      await settle();
      expect(screen.queryByRole('alert')).toBeNull();
      expect(screen.getByRole('button', { name: cardNamed('作品 1') })).toBeInTheDocument();
    },
  );

  it.each([
    { online: false, icon: '📶', text: '网络已断开：请先连上 Wi-Fi 或网线，再点「重试」' },
    {
      online: true,
      icon: '🔌',
      text: '连不上服务器：请确认后端已启动，且在「服务器设置」里填写了正确的地址',
    },
  ])(
    'a failed load while online=$online shows $icon and no empty state',
    async ({ online, icon, text }) => {
      setNetworkStatus(online);
      server.on(PAGE_1, unreachable);
      show();
      await settle();
      const alert = screen.getByRole('alert');
      expect(alert).toHaveTextContent(`${icon}${text}重试`);
      expect(screen.queryByText('作品库还是空的')).toBeNull();

      setNetworkStatus(true);
      server.on(PAGE_1, { body: aPage(1, 1) });
      await user().click(screen.getByRole('button', { name: '重试' }));
      await settle();
      expect(screen.queryByRole('alert')).toBeNull();
      expect(screen.getByRole('button', { name: cardNamed('作品 1') })).toBeInTheDocument();
    },
  );

  it.each([
    { total: 8, pages: 1 },
    { total: 9, pages: 2 },
  ])('a total of $total gives $pages page(s)', async ({ total, pages }) => {
    server.on(PAGE_1, { body: aPage(8, total) });
    show();
    await settle();
    expect(screen.getByText(`第 1 / ${pages} 页 · 共 ${total} 个作品`)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '上一页' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '下一页' }).hasAttribute('disabled')).toBe(
      pages === 1,
    );
  });

  it('keeps the cards while the next page loads, with both pager buttons disabled', async () => {
    const nextPage = deferred<FakeReply>();
    server.on(PAGE_1, { body: aPage(8, 20) });
    server.on(list('page=2&page_size=8'), () => nextPage.promise);
    show();
    await settle();
    await user().click(screen.getByRole('button', { name: '下一页' }));
    await settle();

    expect(screen.getByRole('button', { name: cardNamed('作品 1') })).toBeInTheDocument();
    expect(screen.getByText('加载中…')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '上一页' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '下一页' })).toBeDisabled();

    nextPage.resolve({ body: aPage(8, 20, 9) });
    await settle();
    expect(screen.getByRole('button', { name: cardNamed('作品 9') })).toBeInTheDocument();
    expect(screen.queryByText('加载中…')).toBeNull();
  });

  it('a search answer replaces the cards in one commit: the grid is never empty or mixed on the way', async () => {
    const answer = deferred<FakeReply>();
    server.on(PAGE_1, { body: aPage(8, 20) });
    server.on(list('q=arm&page=1&page_size=8'), () => answer.promise);
    show();
    await settle();
    const titles = () =>
      [...document.querySelectorAll('.project-card .card-title')].map((title) => title.textContent);
    const shown: (string | null)[][] = [];
    const observer = new MutationObserver(() => shown.push(titles()));
    observer.observe(document.querySelector('.library-results')!, {
      childList: true,
      subtree: true,
      characterData: true,
    });
    const before = titles();

    await user().type(searchBox(), 'arm');
    await settle(400);
    expect(screen.getByText('加载中…')).toBeInTheDocument();
    answer.resolve({ body: aPage(3, 3, 40) });
    await settle();
    observer.disconnect();

    const after = ['作品 40', '作品 41', '作品 42'];
    expect(shown.at(-1)).toEqual(after);
    expect(shown.filter((titles) => titles.join() !== before.join())).toEqual([after]);
  });

  it('shows no chip group for a facet without values, and opens a card by click or Enter', async () => {
    server.on(PAGE_1, { body: { items: [aProject({ id: 12, title: '机械臂' })], total: 1 } });
    const { onOpenProject } = show();
    await settle();
    expect(screen.getByRole('group', { name: '赛道' })).toBeInTheDocument();
    expect(screen.getByRole('group', { name: '年份' })).toBeInTheDocument();
    expect(screen.queryByRole('group', { name: '技术分类' })).toBeInTheDocument();
    server.on(FACETS, { body: { items: [aProject({ year: null, track: null })], total: 1 } });
    const clicks = user();
    await clicks.click(screen.getByRole('button', { name: '刷新' }));
    await settle();
    expect(screen.queryByRole('group', { name: '年份' })).toBeNull();
    expect(screen.queryByRole('group', { name: '赛道' })).toBeNull();

    await clicks.click(screen.getByRole('button', { name: cardNamed('机械臂') }));
    screen.getByRole('button', { name: cardNamed('机械臂') }).focus();
    await clicks.keyboard('{Enter}');
    expect(onOpenProject.mock.calls).toEqual([[12], [12]]);
  });
});
