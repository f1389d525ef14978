import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { deriveFacets, listProjects } from '../../core/api/projects';
import { trimText } from '../../core/format';
import type { Project, ProjectFacets } from '../../core/records';
import { ErrorBanner } from '../common/ErrorBanner';
import { PageSwitcher } from '../common/PageSwitcher';
import { SkeletonCard } from '../common/Skeletons';
import { useLoad } from '../common/useLoad';
import { ChipGroup } from './ChipGroup';
import { ProjectCard } from './ProjectCard';

export const LIBRARY_PAGE_SIZE = 8;
const SEARCH_DELAY_MS = 400;
const FACET_SAMPLE_SIZE = 50;

type FacetKey = keyof ProjectFacets;
type Filters = Record<FacetKey, string[]>;

const FACET_GROUPS: readonly { key: FacetKey; label: string }[] = [
  { key: 'track', label: '赛道' },
  { key: 'tech_category', label: '技术分类' },
  { key: 'award_level', label: '获奖等级' },
  { key: 'year', label: '年份' },
];

const NO_FILTERS: Filters = { track: [], tech_category: [], award_level: [], year: [] };

/** What a page load asks for; one state so that a new search or filter and its page 1 load once. */
interface Selection {
  query: string;
  filters: Filters;
  page: number;
}

const listPage = ({ query, filters, page }: Selection) =>
  listProjects({ ...(query ? { q: query } : {}), ...filters, page, page_size: LIBRARY_PAGE_SIZE });

export function LibraryView({
  onOpenProject,
  onUpload,
  focusSearch = false,
}: {
  onOpenProject: (id: number) => void;
  onUpload: () => void;
  /** The search box takes the focus when the list shows (after signing in, after leaving a work). */
  focusSearch?: boolean;
}) {
  const [searchText, setSearchText] = useState('');
  const searchBox = useRef<HTMLInputElement>(null);
  const results = useRef<HTMLElement>(null);
  const [selection, setSelection] = useState<Selection>({
    query: '',
    filters: NO_FILTERS,
    page: 1,
  });
  // The selection of the latest page load, read by timers and handlers between renders.
  const latestSelection = useRef(selection);
  const searchTimer = useRef<ReturnType<typeof setTimeout>>();
  const pageLoad = useLoad(() => listPage(latestSelection.current), [], {
    fallback: '加载失败，请稍后重试',
    dropOnFailure: true,
  });
  // A failed facet load leaves the chip groups as they were.
  const facetLoad = useLoad(
    () =>
      listProjects({ page: 1, page_size: FACET_SAMPLE_SIZE }).then((sample) =>
        deriveFacets(sample.items),
      ),
    [],
  );
  const { reload: reloadPage } = pageLoad;
  const answered = pageLoad.data?.items;
  const items = answered ?? [];
  const total = pageLoad.data?.total ?? 0;
  const { loading, error } = pageLoad;
  const facets = facetLoad.data;

  // The page load starts right where the selection changes (in the search timer, in a click),
  // not from an effect after the next render.
  const select = useCallback(
    (change: (current: Selection) => Selection) => {
      const current = latestSelection.current;
      const next = change(current);
      if (next === current) return;
      latestSelection.current = next;
      setSelection(next);
      void reloadPage();
    },
    [reloadPage],
  );

  const applySearch = useCallback(
    (text: string) => {
      clearTimeout(searchTimer.current);
      const query = trimText(text);
      select((current) => (current.query === query ? current : { ...current, query, page: 1 }));
    },
    [select],
  );

  // The delay runs from the change itself, not from an effect after the render that shows it.
  const changeSearchText = (text: string) => {
    setSearchText(text);
    clearTimeout(searchTimer.current);
    searchTimer.current = setTimeout(() => applySearch(text), SEARCH_DELAY_MS);
  };

  useEffect(() => () => clearTimeout(searchTimer.current), []);

  const setFilter = (key: FacetKey, values: string[]) =>
    select((current) => ({
      ...current,
      filters: { ...current.filters, [key]: values },
      page: 1,
    }));

  const goToPage = (page: number) => select((current) => ({ ...current, page }));

  const hasFilter = FACET_GROUPS.some(({ key }) => selection.filters[key].length > 0);

  useEffect(() => {
    if (focusSearch) searchBox.current?.focus();
  }, [focusSearch]);

  const clearAll = () => {
    if (hasFilter) select((current) => ({ ...current, filters: NO_FILTERS, page: 1 }));
    changeSearchText('');
    // The button goes with the empty state; the keyboard goes on from the search box.
    searchBox.current?.focus();
  };

  // Past the toolbar and the chips: to the first card, or to the results when there is none.
  const skipToResults = () =>
    (results.current?.querySelector<HTMLElement>('.project-card') ?? results.current)?.focus();

  const retry = () => void reloadPage();

  const openCard = useCallback((project: Project) => onOpenProject(project.id), [onOpenProject]);

  const refresh = () => {
    retry();
    void facetLoad.reload();
  };

  const { page } = selection;

  // Built once per answer: the renders between answers (each key typed, a load starting) hand
  // Preact the same cards, which it then leaves alone; a new answer replaces them in one commit.
  const cards = useMemo(
    () =>
      (answered ?? []).map((project) => (
        <ProjectCard key={project.id} project={project} onOpen={openCard} />
      )),
    [answered, openCard],
  );

  let body;
  if (loading && items.length === 0) {
    body = (
      <div class="card-grid">
        {Array.from({ length: LIBRARY_PAGE_SIZE }, (_, index) => (
          <SkeletonCard key={index} withCover />
        ))}
      </div>
    );
  } else if (error) {
    body = null;
  } else if (items.length === 0 && (hasFilter || selection.query !== '')) {
    body = (
      <div class="empty-state">
        <div class="empty-icon" aria-hidden="true">
          ∅
        </div>
        <div>换个筛法试试</div>
        <div class="empty-sub">当前条件下没有作品，清掉条件或许有惊喜</div>
        <button type="button" class="btn-ghost" onClick={clearAll}>
          清除筛选与搜索
        </button>
      </div>
    );
  } else if (items.length === 0) {
    body = (
      <div class="empty-state">
        <div class="empty-icon" aria-hidden="true">
          📦
        </div>
        <div>作品库还是空的</div>
        <div class="empty-sub">上传第一份作品，让学弟学妹少走一遍你走过的弯路</div>
        <button type="button" class="btn-primary empty-cta" onClick={onUpload}>
          + 上传第一个作品
        </button>
      </div>
    );
  } else {
    body = (
      <>
        <div class="card-grid">{cards}</div>
        <PageSwitcher
          label="分页"
          page={page}
          total={total}
          pageSize={LIBRARY_PAGE_SIZE}
          onPage={goToPage}
          busy={loading}
          summary={(shown, pages) => `第 ${shown} / ${pages} 页 · 共 ${total} 个作品`}
        />
      </>
    );
  }

  return (
    <div class="library">
      <h1 class="visually-hidden">作品库</h1>
      <div class="library-toolbar">
        <div class="search-box">
          <span class="search-icon" aria-hidden="true">
            ⌕
          </span>
          <input
            ref={searchBox}
            type="text"
            value={searchText}
            placeholder="搜索作品名称 / 简介 / 标签"
            aria-label="全局关键词搜索"
            onInput={(event) => changeSearchText(event.currentTarget.value)}
            // Enter searches at once; typing keeps its delay.
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.isComposing)
                applySearch(event.currentTarget.value);
            }}
          />
          {searchText !== '' && (
            <button
              type="button"
              class="clear-btn"
              aria-label="清空搜索"
              onClick={() => changeSearchText('')}
            >
              ×
            </button>
          )}
        </div>
        <button type="button" class="btn-ghost" onClick={onUpload}>
          + 上传作品
        </button>
        <button type="button" class="btn-ghost" onClick={refresh}>
          刷新
        </button>
      </div>

      <button type="button" class="skip-link" onClick={skipToResults}>
        跳到作品列表
      </button>

      <section class="chip-area" aria-label="级联筛选区">
        {FACET_GROUPS.map(({ key, label }) => (
          <ChipGroup
            key={key}
            label={label}
            options={facets?.[key] ?? []}
            selected={selection.filters[key]}
            onChange={(values) => setFilter(key, values)}
          />
        ))}
      </section>

      <section class="library-results" aria-label="作品列表" ref={results} tabIndex={-1}>
        {error && (
          <ErrorBanner icon={pageLoad.offline ? '📶' : '🔌'} text={error} onRetry={retry} />
        )}
        {body}
        {loading && items.length > 0 && (
          <div class="loading-bar" role="status">
            加载中…
          </div>
        )}
      </section>
    </div>
  );
}
