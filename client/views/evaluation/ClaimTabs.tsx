import { useState } from 'preact/hooks';
import { CLAIMS_PAGE_SIZE, listClaims, listMyClaims } from '../../core/api/evaluation-claims';
import type { EvaluationSubmission, PagedList, ReviewStatus } from '../../core/records';
import { PageSwitcher } from '../common/PageSwitcher';
import { LoadedList } from '../common/LoadedList';
import { TabList } from '../common/TabList';
import { useLoad } from '../common/useLoad';
import type { NextRowFocus } from '../common/useNextRowFocus';
import { requesterOf, SubmissionCard } from './SubmissionCard';

export type ReviewFilter = ReviewStatus | 'all';

const REVIEW_FILTERS: readonly { key: ReviewFilter; label: string }[] = [
  { key: 'pending', label: '待审核' },
  { key: 'approved', label: '已通过' },
  { key: 'rejected', label: '已驳回' },
  { key: 'all', label: '全部' },
];

interface ClaimList {
  data: PagedList<EvaluationSubmission> | undefined;
  error: string;
}

const LOAD_FALLBACK = '加载失败，请稍后重试';
const nothingYet = () => Promise.resolve(undefined);

/** The member's claims, loaded on every entry into the tab: `entries` counts them. */
export const useMyClaims = (entries: number) =>
  useLoad(() => (entries === 0 ? nothingYet() : listMyClaims()), [entries], {
    fallback: LOAD_FALLBACK,
    dropOnFailure: true,
  });

/**
 * The claims to review: one status and page, loaded on every entry into the tab (`entries` counts
 * them) and on every change of either; both survive leaving the tab.
 */
export function useReviewList(entries: number) {
  const [filter, setFilter] = useState<ReviewFilter>('pending');
  const [page, setPage] = useState(1);
  const list = useLoad(
    () => (entries === 0 ? nothingYet() : listClaims(filter === 'all' ? undefined : filter, page)),
    [entries, filter, page],
    { fallback: LOAD_FALLBACK, dropOnFailure: true },
  );
  const chooseFilter = (next: ReviewFilter) => {
    setFilter(next);
    setPage(1);
  };
  return { list, filter, chooseFilter, page, setPage };
}

export type ReviewList = ReturnType<typeof useReviewList>;

/** "我的申报": every claim of the signed-in member, without pager. */
export function MyClaimsTab({ list }: { list: ClaimList }) {
  return (
    <section class="profile-section">
      <h2 class="profile-section-title">我的申报（{list.data?.total ?? 0}）</h2>
      <LoadedList
        items={list.data?.items}
        error={list.error}
        emptyText="还没有申报记录，切到「申报」页提交第一份材料吧"
        row={(claim) => <SubmissionCard key={claim.id} claim={claim} showRequester={false} />}
      />
    </section>
  );
}

/**
 * "审核": all claims of one status, 20 to a page, with the review buttons on pending ones. After a
 * review the keyboard goes on from the next claim (`rowFocus`).
 */
export function ReviewTab({
  review: { list, filter, chooseFilter, page, setPage },
  busy,
  rowFocus,
  onReview,
}: {
  review: ReviewList;
  busy: boolean;
  rowFocus: NextRowFocus<number>;
  onReview: (claim: EvaluationSubmission, mode: 'approve' | 'reject') => void;
}) {
  const total = list.error === '' ? (list.data?.total ?? 0) : 0;
  return (
    <section class="profile-section">
      <h2 class="visually-hidden" ref={rowFocus.heading} tabIndex={-1}>
        审核
      </h2>
      <div class="zc-rules-head">
        <TabList
          tabs={REVIEW_FILTERS}
          active={filter}
          onChoose={chooseFilter}
          listClass="admin-tabs"
          tabClass="admin-tab"
          label="审核状态"
        />
      </div>
      <LoadedList
        items={list.data?.items}
        error={list.error}
        emptyText={
          filter === 'pending' ? '暂无待审核的申报，学生提交后会出现在这里' : '暂无对应记录'
        }
        row={(claim) => (
          <SubmissionCard key={claim.id} claim={claim} showRequester>
            {claim.status === 'pending' && (
              <div class="review-actions">
                <button
                  ref={rowFocus.firstAction(claim.id)}
                  type="button"
                  class="btn-primary btn-small"
                  disabled={busy}
                  aria-label={`通过：${claim.item_name}（${requesterOf(claim)}）`}
                  onClick={() => onReview(claim, 'approve')}
                >
                  通过
                </button>
                <button
                  type="button"
                  class="btn-ghost btn-small btn-danger"
                  disabled={busy}
                  aria-label={`驳回：${claim.item_name}（${requesterOf(claim)}）`}
                  onClick={() => onReview(claim, 'reject')}
                >
                  驳回
                </button>
              </div>
            )}
          </SubmissionCard>
        )}
      />
      <PageSwitcher
        label="翻页"
        page={page}
        total={total}
        pageSize={CLAIMS_PAGE_SIZE}
        onPage={setPage}
      />
    </section>
  );
}
