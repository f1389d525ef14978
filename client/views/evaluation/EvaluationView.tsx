import { useEffect, useRef, useState } from 'preact/hooks';
import { describeError } from '../../core/api-client';
import { trimText } from '../../core/format';
import type { EvaluationRule, EvaluationSubmission, User } from '../../core/records';
import {
  listClaims,
  listMyClaims,
  reviewClaim,
  submitClaim,
} from '../../core/api/evaluation-claims';
import { createRule, deactivateRule, listRules, updateRule } from '../../core/api/evaluation-rules';
import { TabList } from '../common/TabList';
import { Toast } from '../common/Toast';
import { useAction } from '../common/useAction';
import { useLoad } from '../common/useLoad';
import { useToast } from '../common/useToast';
import { useFocusRescue } from '../common/useFocusRescue';
import { useUnsavedWork } from '../common/unsavedWork';
import { ClaimReviewDialog, type Reviewing } from './ClaimReviewDialog';
import { MyClaimsTab, ReviewTab, type ReviewFilter } from './ClaimTabs';
import {
  chooseProofs,
  claimHasInput,
  newRuleDraft,
  plainDecimal,
  ruleDraftOf,
  typedNumber,
  type RuleDraft,
} from './evaluationRules';
import { RuleEditorDialog } from './RuleEditorDialog';
import { RulesTab } from './RulesTab';
import { SubmitTab, type ClaimForm, type PickedProof } from './SubmitTab';

type EvaluationTab = 'rules' | 'submit' | 'mine' | 'review';

const EMPTY_FORM: ClaimForm = { selectedRuleId: '', claimedPoints: '', description: '' };
const LOAD_FALLBACK = '加载失败，请稍后重试';

const nothingYet = () => Promise.resolve(undefined);

/** The "综测" tab: the rule catalogue, the claim form, the member's claims and the review. */
export function EvaluationView({ me }: { me: User }) {
  const canReview = me.is_admin || me.is_counselor;
  const [tab, setTab] = useState<EvaluationTab>('rules');
  const [toastText, showToast] = useToast();
  // One flag for every action of the view: while one runs, the others are ignored.
  const action = useAction((work: () => Promise<void>) => work());
  const busy = action.busy;

  const rules = useLoad(listRules, [], {
    fallback: '细则加载失败，请稍后重试',
    dropOnFailure: true,
  });
  const [search, setSearch] = useState('');
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [editor, setEditor] = useState<RuleDraft | null>(null);

  // Every load collapses all categories but the first rule's, active or not.
  useEffect(() => {
    if (rules.data) setExpanded(new Set(rules.data.slice(0, 1).map((rule) => rule.category)));
  }, [rules.data]);

  const activeRules = (rules.error === '' ? (rules.data ?? []) : []).filter(
    (rule) => rule.is_active,
  );
  const [form, setForm] = useState(EMPTY_FORM);
  const selectedRule = activeRules.find((rule) => String(rule.id) === form.selectedRuleId);
  const [proofs, setProofs] = useState<PickedProof[]>([]);
  const [submitError, setSubmitError] = useState('');
  // A claim begun is never dropped unasked by another tab or by signing out.
  useUnsavedWork(claimHasInput(form, proofs.length));

  // Previews still chosen when the view is left are released with it.
  const heldProofs = useRef(proofs);
  heldProofs.current = proofs;
  useEffect(() => () => releasePreviews(heldProofs.current), []);

  const [mineVisits, setMineVisits] = useState(0);
  const mine = useLoad(() => (mineVisits === 0 ? nothingYet() : listMyClaims()), [mineVisits], {
    fallback: LOAD_FALLBACK,
    dropOnFailure: true,
  });

  const [reviewVisits, setReviewVisits] = useState(0);
  const [reviewFilter, setReviewFilter] = useState<ReviewFilter>('pending');
  const [reviewPage, setReviewPage] = useState(1);
  const review = useLoad(
    () =>
      reviewVisits === 0
        ? nothingYet()
        : listClaims(reviewFilter === 'all' ? undefined : reviewFilter, reviewPage),
    [reviewVisits, reviewFilter, reviewPage],
    { fallback: LOAD_FALLBACK, dropOnFailure: true },
  );
  const [reviewing, setReviewing] = useState<Reviewing | null>(null);
  const [reviewComment, setReviewComment] = useState('');
  const [awardedPoints, setAwardedPoints] = useState('');

  function chooseTab(next: EvaluationTab) {
    if (next === tab) return;
    setTab(next);
    if (next === 'mine') setMineVisits((visits) => visits + 1);
    if (next === 'review') setReviewVisits((visits) => visits + 1);
  }

  const ruleChange = (work: () => Promise<void>, done: string, fallback: string) =>
    action.run(async () => {
      try {
        await work();
      } catch (failure) {
        showToast(describeError(failure, fallback));
        return;
      }
      showToast(done);
      setEditor(null);
      void rules.reload();
    });

  const saveRule = (draft: RuleDraft) => {
    const input = { ...draft, points: Number(trimText(draft.points)) };
    return draft.mode === 'create' || draft.id === null
      ? ruleChange(() => createRule(input), '细则已新增', '保存失败，请重试')
      : ruleChange(() => updateRule(draft.id as number, input), '细则已更新', '保存失败，请重试');
  };

  const ruleActions = {
    onCreate: () => setEditor(newRuleDraft()),
    onEdit: (rule: EvaluationRule) => setEditor(ruleDraftOf(rule)),
    onDeactivate: (rule: EvaluationRule) =>
      ruleChange(
        () => deactivateRule(rule.id),
        '细则已停用（历史申报不受影响）',
        '操作失败，请重试',
      ),
    onActivate: (rule: EvaluationRule) =>
      ruleChange(() => updateRule(rule.id, { is_active: true }), '细则已启用', '操作失败，请重试'),
  };

  function chooseRule(id: string) {
    const rule = activeRules.find((candidate) => String(candidate.id) === id);
    setForm((current) => ({
      ...current,
      selectedRuleId: id,
      claimedPoints: rule ? plainDecimal(rule.points) : '',
    }));
  }

  function addProofs(files: File[]) {
    const { accepted, rejections } = chooseProofs(proofs.length, files);
    const added = accepted.map((file) => ({ file, preview: URL.createObjectURL(file) }));
    setProofs([...proofs, ...added]);
    setSubmitError(rejections.join('；'));
  }

  function removeProof(index: number) {
    releasePreviews([proofs[index]]);
    setProofs(proofs.filter((_, at) => at !== index));
  }

  const submit = () =>
    action.run(async () => {
      setSubmitError('');
      if (!selectedRule) {
        setSubmitError('请选择对应的综测细则条目');
        return;
      }
      if (proofs.length === 0) {
        setSubmitError('请至少上传 1 张证明材料图片');
        return;
      }
      const claimed = typedNumber(form.claimedPoints);
      if (Number.isNaN(claimed)) {
        setSubmitError('申报分值格式不正确');
        return;
      }
      try {
        await submitClaim({
          rule_id: selectedRule.id,
          description: trimText(form.description),
          points_claimed: claimed,
          files: proofs.map((proof) => proof.file),
        });
      } catch (failure) {
        setSubmitError(describeError(failure, '提交失败，请稍后重试'));
        return;
      }
      releasePreviews(proofs);
      setProofs([]);
      setForm(EMPTY_FORM);
      showToast('已提交，等待辅导员审核');
      chooseTab('mine');
    });

  function openReview(claim: EvaluationSubmission, mode: Reviewing['mode']) {
    setReviewComment('');
    setAwardedPoints(plainDecimal(claim.points_claimed));
    setReviewing({ claim, mode });
  }

  const confirmReview = () =>
    action.run(async () => {
      if (!reviewing) return;
      const { claim, mode } = reviewing;
      if (mode === 'reject' && trimText(reviewComment) === '') {
        showToast('驳回需填写意见');
        return;
      }
      const awarded = mode === 'approve' ? typedNumber(awardedPoints) : null;
      if (Number.isNaN(awarded)) {
        showToast('核定分值格式不正确');
        return;
      }
      try {
        await reviewClaim(claim.id, mode, reviewComment, awarded);
      } catch (failure) {
        showToast(describeError(failure, '操作失败，请重试'));
        return;
      }
      showToast(mode === 'approve' ? '已通过' : '已驳回');
      setReviewing(null);
      setReviewComment('');
      setAwardedPoints('');
      void review.reload();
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
    // the list rather than from the top of the page.
    <div class="zongce" onFocusOut={rescueFocus}>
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
            search={search}
            onSearch={setSearch}
            expanded={expanded}
            onToggle={(category) => setExpanded(toggled(expanded, category))}
            busy={busy}
            actions={ruleActions}
          />
        )}
        {tab === 'submit' && (
          <SubmitTab
            activeRules={activeRules}
            selectedRule={selectedRule}
            form={form}
            onRuleChosen={chooseRule}
            onChange={(patch) => setForm((current) => ({ ...current, ...patch }))}
            proofs={proofs}
            onAddFiles={addProofs}
            onRemoveProof={removeProof}
            submitError={submitError}
            busy={busy}
            onSubmit={() => void submit()}
          />
        )}
        {tab === 'mine' && <MyClaimsTab list={mine} />}
        {tab === 'review' && canReview && (
          <ReviewTab
            list={review}
            filter={reviewFilter}
            onFilter={(filter) => {
              setReviewFilter(filter);
              setReviewPage(1);
            }}
            page={reviewPage}
            onPage={setReviewPage}
            busy={busy}
            onReview={openReview}
          />
        )}
      </div>
      {editor && (
        <RuleEditorDialog
          init={editor}
          busy={busy}
          onCancel={() => setEditor(null)}
          onSave={(draft) => void saveRule(draft)}
        />
      )}
      {reviewing && (
        <ClaimReviewDialog
          reviewing={reviewing}
          comment={reviewComment}
          awardedPoints={awardedPoints}
          onComment={setReviewComment}
          onAwardedPoints={setAwardedPoints}
          busy={busy}
          onCancel={() => setReviewing(null)}
          onConfirm={() => void confirmReview()}
        />
      )}
      <Toast text={toastText} />
    </div>
  );
}

function releasePreviews(proofs: readonly PickedProof[]) {
  proofs.forEach((proof) => URL.revokeObjectURL(proof.preview));
}

function toggled(set: ReadonlySet<string>, item: string): Set<string> {
  const next = new Set(set);
  if (next.has(item)) next.delete(item);
  else next.add(item);
  return next;
}
