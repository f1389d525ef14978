import { useRef, useState } from 'preact/hooks';
import type { EvaluationSubmission, User } from '../../core/records';
import { listRules } from '../../core/api/evaluation-rules';
import type { PageActions } from '../common/pageActions';
import { ignoreRepeatedEnter } from '../common/repeatedKeys';
import { TabList } from '../common/TabList';
import { Toast } from '../common/Toast';
import { useAction } from '../common/useAction';
import { useFocusRescue } from '../common/useFocusRescue';
import { useLoad } from '../common/useLoad';
import { useNextRowFocus } from '../common/useNextRowFocus';
import { useToast } from '../common/useToast';
import { useClaimForm } from './claimForm';
import { ClaimReviewDialog, useClaimReview } from './ClaimReviewDialog';
import { MyClaimsTab, ReviewTab, useMyClaims, useReviewList } from './ClaimTabs';
import { RuleEditorDialog } from './RuleEditorDialog';
import { RulesTab, useRuleCatalogue } from './RulesTab';
import { SubmitTab } from './SubmitTab';

type EvaluationTab = 'rules' | 'submit' | 'mine' | 'review';

/**
 * The "综测" tab: the rule catalogue, the claim form, the member's claims and the review. Each tab
 * keeps its own state and rules; the view holds what they share: the rules, the busy flag and the
 * toast. It holds the tabs' state too, so that it survives a change among them.
 */
export function EvaluationView({ me }: { me: User }) {
  const canReview = me.is_admin || me.is_counselor;
  const [tab, setTab] = useState<EvaluationTab>('rules');
  const [toastText, showToast] = useToast();
  // One flag for every action of the view: while one runs, the others are ignored.
  const action = useAction((work: () => Promise<void>) => work());
  const actions: PageActions = { busy: action.busy, run: action.run, toast: showToast };
  const { busy } = actions;

  const rules = useLoad(listRules, [], {
    fallback: '细则加载失败，请稍后重试',
    dropOnFailure: true,
  });
  const activeRules = (rules.error === '' ? (rules.data ?? []) : []).filter(
    (rule) => rule.is_active,
  );

  // Both lists load on every entry into their tab.
  const [mineEntries, setMineEntries] = useState(0);
  const [reviewEntries, setReviewEntries] = useState(0);
  function chooseTab(next: EvaluationTab) {
    if (next === tab) return;
    setTab(next);
    if (next === 'mine') setMineEntries((entries) => entries + 1);
    if (next === 'review') setReviewEntries((entries) => entries + 1);
  }

  const catalogue = useRuleCatalogue(rules, actions);
  const claimForm = useClaimForm(activeRules, actions, () => chooseTab('mine'));
  const mine = useMyClaims(mineEntries);
  const reviewList = useReviewList(reviewEntries);
  const reviewFocus = useNextRowFocus(
    reviewList.list.data?.items.map((claim) => claim.id),
    busy,
  );
  const review = useClaimReview(actions, (claim) => {
    reviewFocus.decided(claim.id);
    return reviewList.list.reload();
  });

  const panel = useRef<HTMLDivElement>(null);
  const rescueFocus = useFocusRescue(panel);

  const tabs: { key: EvaluationTab; label: string }[] = [
    { key: 'rules', label: '细则' },
    { key: 'submit', label: '申报' },
    { key: 'mine', label: '我的申报' },
    ...(canReview ? [{ key: 'review' as const, label: '审核' }] : []),
  ];

  return (
    // A reviewed claim leaves its list with the dialog that reviewed it; the keyboard goes on from
    // the list rather than from the top of the page, and an Enter still held down after the review
    // does not open the next claim.
    <div class="zongce" onFocusOut={rescueFocus} onKeyDown={ignoreRepeatedEnter}>
      <h1 class="visually-hidden">综测</h1>
      <p class="zc-intro">
        综合素质测评加分申报：选细则条目 → 上传证明材料图片 →
        辅导员人工审核。核定结果以学院综测办最终认定为准。
      </p>
      <TabList
        tabs={tabs}
        active={tab}
        onChoose={chooseTab}
        listClass="admin-tabs zc-tabs"
        tabClass="admin-tab"
        label="综测"
      />
      <div
        ref={panel}
        role="tabpanel"
        aria-label={tabs.find((entry) => entry.key === tab)?.label}
        tabIndex={-1}
      >
        {tab === 'rules' && (
          <RulesTab
            rules={rules.data}
            error={rules.error}
            isAdmin={me.is_admin}
            catalogue={catalogue}
            busy={busy}
          />
        )}
        {tab === 'submit' && <SubmitTab claim={claimForm} busy={busy} />}
        {tab === 'mine' && <MyClaimsTab list={mine} />}
        {tab === 'review' && canReview && (
          <ReviewTab
            review={reviewList}
            busy={busy}
            rowFocus={reviewFocus}
            onReview={(claim: EvaluationSubmission, mode) => review.open(claim, mode)}
          />
        )}
      </div>
      {catalogue.editor && (
        <RuleEditorDialog
          init={catalogue.editor}
          busy={busy}
          onCancel={catalogue.closeEditor}
          onSave={(draft) => void catalogue.saveRule(draft)}
        />
      )}
      {review.reviewing && (
        <ClaimReviewDialog review={review} reviewing={review.reviewing} busy={busy} />
      )}
      <Toast text={toastText} />
    </div>
  );
}
