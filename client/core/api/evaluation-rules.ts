import { apiDelete, apiGet, apiPost, apiPut } from '../api-client';
import { trimText } from '../format';
import type { EvaluationRule } from '../records';
import { checked, isRuleList } from '../record-checks';
import { recordOf, statusOnly } from './answers';

export const listRules = async () =>
  checked(isRuleList, await recordOf(apiGet<EvaluationRule[]>('/api/zongce/rules')));

export interface RuleInput {
  category: string;
  name: string;
  /** Empty counts as none. */
  detail: string;
  points: number;
  /** Empty counts as none. */
  note: string;
}

/** Creates an active rule; texts sent trimmed, an empty `detail` or `note` left out. */
export function createRule(input: RuleInput): Promise<void> {
  const detail = trimText(input.detail);
  const note = trimText(input.note);
  return statusOnly(
    apiPost('/api/zongce/rules', {
      category: trimText(input.category),
      name: trimText(input.name),
      ...(detail !== '' && { detail }),
      points: input.points,
      ...(note !== '' && { note }),
    }),
  );
}

/** Replaces a rule's fields (an empty `detail` or `note` sent as null), or reactivates it. */
export function updateRule(id: number, input: RuleInput | { is_active: true }): Promise<void> {
  const body =
    'is_active' in input
      ? { is_active: true }
      : {
          category: trimText(input.category),
          name: trimText(input.name),
          detail: trimText(input.detail) || null,
          points: input.points,
          note: trimText(input.note) || null,
        };
  return statusOnly(apiPut(`/api/zongce/rules/${id}`, body));
}

/** Makes a rule inactive; claims made under it stay. */
export const deactivateRule = (id: number) => statusOnly(apiDelete(`/api/zongce/rules/${id}`));
