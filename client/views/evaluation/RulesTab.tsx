import { formatPoints } from '../../core/format';
import type { EvaluationRule } from '../../core/records';
import { SkeletonCard } from '../common/Skeletons';
import { groupByCategory, matchesSearch } from './evaluationRules';

export interface RuleActions {
  onCreate: () => void;
  onEdit: (rule: EvaluationRule) => void;
  onDeactivate: (rule: EvaluationRule) => void;
  onActivate: (rule: EvaluationRule) => void;
}

/**
 * The rule catalogue by category. Administrators also see deactivated rules, dimmed, so that a
 * rule switched off by mistake can be switched on again; everyone else sees active rules only.
 */
export function RulesTab({
  rules,
  error,
  isAdmin,
  search,
  onSearch,
  expanded,
  onToggle,
  busy,
  actions,
}: {
  rules: EvaluationRule[] | undefined;
  error: string;
  isAdmin: boolean;
  search: string;
  onSearch: (text: string) => void;
  expanded: ReadonlySet<string>;
  onToggle: (category: string) => void;
  busy: boolean;
  actions: RuleActions;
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
          onInput={(event) => onSearch(event.currentTarget.value)}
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
            onToggle={() => onToggle(group.category)}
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
