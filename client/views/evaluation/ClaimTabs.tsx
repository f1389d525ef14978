import { CLAIMS_PAGE_SIZE } from '../../core/api/evaluation-claims';
import type { EvaluationSubmission, PagedList, ReviewStatus } from '../../core/records';
import { PageSwitcher } from '../common/PageSwitcher';
import { LoadedList } from '../common/LoadedList';
import { TabList } from '../common/TabList';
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
      <PageSwitcher
        label="翻页"
        page={page}
        total={total}
        pageSize={CLAIMS_PAGE_SIZE}
        onPage={onPage}
      />
    </section>
  );
}
