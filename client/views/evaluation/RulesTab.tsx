import { useEffect, useState } from 'preact/hooks';
import { describeError } from '../../core/api-client';
import { formatPoints, trimText } from '../../core/format';
import type { EvaluationRule } from '../../core/records';
import { createRule, deactivateRule, updateRule } from '../../core/api/evaluation-rules';
import type { PageActions } from '../common/pageActions';
import { SkeletonCard } from '../common/Skeletons';
import type { Loaded } from '../common/useLoad';
import {
  groupByCategory,
  matchesSearch,
  newRuleDraft,
  ruleDraftOf,
  type RuleDraft,
} from './evaluationRules';

export interface RuleActions {
  onCreate: () => void;
  onEdit: (rule: EvaluationRule) => void;
  onDeactivate: (rule: EvaluationRule) => void;
  onActivate: (rule: EvaluationRule) => void;
}

/**
 * The catalogue's search, open categories and rule editor, and the administrators' rule changes,
 * each of which loads the rules again.
 */
export function useRuleCatalogue(rules: Loaded<EvaluationRule[]>, actions: PageActions) {
  const [search, setSearch] = useState('');
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [editor, setEditor] = useState<RuleDraft | null>(null);

  // Every load collapses all categories but the first rule's, active or not.
  useEffect(() => {
    if (rules.data) setExpanded(new Set(rules.data.slice(0, 1).map((rule) => rule.category)));
  }, [rules.data]);

  const ruleChange = (work: () => Promise<void>, done: string, fallback: string) =>
    actions.run(async () => {
      try {
        await work();
      } catch (failure) {
        actions.toast(describeError(failure, fallback));
        return;
      }
      actions.toast(done);
      setEditor(null);
      await rules.reload();
    });

  const saveRule = (draft: RuleDraft) => {
    const input = { ...draft, points: Number(trimText(draft.points)) };
    return draft.mode === 'create' || draft.id === null
      ? ruleChange(() => createRule(input), '细则已新增', '保存失败，请重试')
      : ruleChange(() => updateRule(draft.id as number, input), '细则已更新', '保存失败，请重试');
  };

  const ruleActions: RuleActions = {
    onCreate: () => setEditor(newRuleDraft()),
    onEdit: (rule) => setEditor(ruleDraftOf(rule)),
    onDeactivate: (rule) =>
      ruleChange(
        () => deactivateRule(rule.id),
        '细则已停用（历史申报不受影响）',
        '操作失败，请重试',
      ),
    onActivate: (rule) =>
      ruleChange(() => updateRule(rule.id, { is_active: true }), '细则已启用', '操作失败，请重试'),
  };

  return {
    search,
    setSearch,
    expanded,
    toggle: (category: string) => setExpanded(toggled(expanded, category)),
    editor,
    closeEditor: () => setEditor(null),
    saveRule,
    ruleActions,
  };
}

export type RuleCatalogue = ReturnType<typeof useRuleCatalogue>;

function toggled(set: ReadonlySet<string>, item: string): Set<string> {
  const next = new Set(set);
  if (next.has(item)) next.delete(item);
  else next.add(item);
  return next;
}

/**
 * The rule catalogue by category. Administrators also see deactivated rules, dimmed, so that a
 * rule switched off by mistake can be switched on again; everyone else sees active rules only.
 */
export function RulesTab({
  rules,
  error,
  isAdmin,
  catalogue: { search, setSearch, expanded, toggle, ruleActions: actions },
  busy,
}: {
  rules: EvaluationRule[] | undefined;
  error: string;
  isAdmin: boolean;
  catalogue: RuleCatalogue;
  busy: boolean;
}) {
  const shown = (rules ?? []).filter((rule) => isAdmin || rule.is_active);
  const groups = groupByCategory(shown.filter((rule) => matchesSearch(rule, search)));
  return (
    <section class="profile-section">
      <div class="zc-rules-head">
        <input
          type="search"
          class="zc-search"
          aria-label="搜索细则条目"
          placeholder="搜索细则条目…"
          value={search}
          onInput={(event) => setSearch(event.currentTarget.value)}
        />
        {isAdmin && (
          <button type="button" class="btn-primary btn-small" onClick={actions.onCreate}>
            + 新增细则
          </button>
        )}
      </div>
      {error !== '' ? (
        <p class="empty-tip">{error}</p>
      ) : rules === undefined ? (
        <SkeletonCard />
      ) : shown.length === 0 ? (
        <p class="empty-tip">暂无细则条目，请联系管理员录入</p>
      ) : (
        groups.map((group) => (
          <RuleGroupBlock
            key={group.category}
            category={group.category}
            rules={group.rules}
            open={expanded.has(group.category)}
            onToggle={() => toggle(group.category)}
            isAdmin={isAdmin}
            busy={busy}
            actions={actions}
          />
        ))
      )}
    </section>
  );
}

function RuleGroupBlock({
  category,
  rules,
  open,
  onToggle,
  isAdmin,
  busy,
  actions,
}: {
  category: string;
  rules: EvaluationRule[];
  open: boolean;
  onToggle: () => void;
  isAdmin: boolean;
  busy: boolean;
  actions: RuleActions;
}) {
  return (
    <div class="zc-cat">
      <button type="button" class="zc-cat-head" aria-expanded={open} onClick={onToggle}>
        <span class="zc-cat-name">{category}</span>
        <span class="zc-cat-count">{rules.length} 条</span>
        <span class="zc-cat-arrow" aria-hidden="true">
          {open ? '▾' : '▸'}
        </span>
      </button>
      {open && (
        <ul class="zc-rule-list">
          {rules.map((rule) => (
            <RuleRow key={rule.id} rule={rule} isAdmin={isAdmin} busy={busy} actions={actions} />
          ))}
        </ul>
      )}
    </div>
  );
}

function RuleRow({
  rule,
  isAdmin,
  busy,
  actions,
}: {
  rule: EvaluationRule;
  isAdmin: boolean;
  busy: boolean;
  actions: RuleActions;
}) {
  const sub = [rule.detail, rule.note].filter((text) => !!text).join(' · ');
  return (
    <li class={rule.is_active ? 'zc-rule' : 'zc-rule zc-rule-off'}>
      <div class="zc-rule-main">
        <span class="zc-rule-name">{rule.name}</span>
        <span class="zc-rule-points">+{formatPoints(rule.points)} 分</span>
      </div>
      {sub !== '' && <div class="zc-rule-sub">{sub}</div>}
      {!rule.is_active && <div class="zc-rule-sub">已停用</div>}
      {isAdmin && (
        <div class="review-actions">
          <button
            type="button"
            class="btn-ghost btn-small"
            disabled={busy}
            aria-label={`编辑「${rule.name}」`}
            onClick={() => actions.onEdit(rule)}
          >
            编辑
          </button>
          {rule.is_active ? (
            <button
              type="button"
              class="btn-ghost btn-small btn-danger"
              disabled={busy}
              aria-label={`停用「${rule.name}」`}
              onClick={() => actions.onDeactivate(rule)}
            >
              停用
            </button>
          ) : (
            <button
              type="button"
              class="btn-ghost btn-small"
              disabled={busy}
              aria-label={`启用「${rule.name}」`}
              onClick={() => actions.onActivate(rule)}
            >
              启用
            </button>
          )}
        </div>
      )}
    </li>
  );
}
