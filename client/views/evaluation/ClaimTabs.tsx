import type { EvaluationSubmission, PagedList, ReviewStatus } from '../../core/records';
import { PageSwitcher } from '../common/PageSwitcher';
import { SkeletonCard } from '../common/Skeletons';
import { TabList } from '../common/TabList';
import { reviewPageCount, REVIEW_PAGE_SIZE } from './evaluationRules';
import { SubmissionCard } from './SubmissionCard';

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

/** Skeleton, failure text, empty text or the cards of a claims list. */
function ClaimItems({
  list,
  emptyText,
  card,
}: {
  list: ClaimList;
  emptyText: string;
  card: (claim: EvaluationSubmission) => preact.JSX.Element;
}) {
  if (list.error !== '') return <p class="empty-tip">{list.error}</p>;
  if (list.data === undefined) return <SkeletonCard />;
  if (list.data.items.length === 0) return <p class="empty-tip">{emptyText}</p>;
  return <>{list.data.items.map(card)}</>;
}

/** "我的申报": every claim of the signed-in member, without pager. */
export function MyClaimsTab({ list }: { list: ClaimList }) {
  return (
    <section class="profile-section">
      <h2 class="profile-section-title">我的申报（{list.data?.total ?? 0}）</h2>
      <ClaimItems
        list={list}
        emptyText="还没有申报记录，切到「申报」页提交第一份材料吧"
        card={(claim) => <SubmissionCard key={claim.id} claim={claim} showRequester={false} />}
      />
    </section>
  );
}

/** "审核": all claims of one status, 20 to a page, with the review buttons on pending ones. */
export function ReviewTab({
  list,
  filter,
  onFilter,
  page,
  onPage,
  busy,
  onReview,
}: {
  list: ClaimList;
  filter: ReviewFilter;
  onFilter: (filter: ReviewFilter) => void;
  page: number;
  onPage: (page: number) => void;
  busy: boolean;
  onReview: (claim: EvaluationSubmission, mode: 'approve' | 'reject') => void;
}) {
  const total = list.error === '' ? (list.data?.total ?? 0) : 0;
  const pages = reviewPageCount(total);
  return (
    <section class="profile-section">
      <div class="zc-rules-head">
        <TabList
          tabs={REVIEW_FILTERS}
          active={filter}
          onChoose={onFilter}
          listClass="admin-tabs"
          tabClass="admin-tab"
          label="审核状态"
        />
      </div>
      <ClaimItems
        list={list}
        emptyText={
          filter === 'pending' ? '暂无待审核的申报，学生提交后会出现在这里' : '暂无对应记录'
        }
        card={(claim) => (
          <SubmissionCard key={claim.id} claim={claim} showRequester>
            {claim.status === 'pending' && (
              <div class="review-actions">
                <button
                  type="button"
                  class="btn-primary btn-small"
                  disabled={busy}
                  onClick={() => onReview(claim, 'approve')}
                >
                  通过
                </button>
                <button
                  type="button"
                  class="btn-ghost btn-small btn-danger"
                  disabled={busy}
                  onClick={() => onReview(claim, 'reject')}
                >
                  驳回
                </button>
              </div>
            )}
          </SubmissionCard>
        )}
      />
      {list.data !== undefined && total > REVIEW_PAGE_SIZE && (
        <PageSwitcher label="翻页" page={page} pages={pages} onPage={onPage} />
      )}
    </section>
  );
}
