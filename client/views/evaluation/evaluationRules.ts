// The evaluation tab's rules that tests reach without a DOM: grouping and search of the rule
// catalogue, the checks on chosen proof images and on a claim, and the editor's draft.

import { decimalText, trimText } from '../../core/format';
import type { EvaluationRule } from '../../core/records';

export const RULE_CATEGORIES = ['学业学术', '文体活动', '社会工作'] as const;
export const PROOF_IMAGE_EXTENSIONS = ['png', 'jpg', 'jpeg', 'webp', 'bmp', 'gif'];
export const PROOF_IMAGE_MAX_BYTES = 10485760;
export const PROOF_IMAGE_MAX_COUNT = 6;

export interface RuleGroup {
  category: string;
  rules: EvaluationRule[];
}

/** Rules grouped by category in order of first appearance, each group's rules in list order. */
export function groupByCategory(rules: readonly EvaluationRule[]): RuleGroup[] {
  const groups = new Map<string, EvaluationRule[]>();
  for (const rule of rules) {
    const group = groups.get(rule.category);
    if (group) group.push(rule);
    else groups.set(rule.category, [rule]);
  }
  return Array.from(groups, ([category, members]) => ({ category, rules: members }));
}

/** A blank search keeps every rule; otherwise name, detail and note are searched, not category. */
export function matchesSearch(rule: EvaluationRule, search: string): boolean {
  const needle = trimText(search).toLowerCase();
  if (needle === '') return true;
  return `${rule.name} ${rule.detail ?? ''} ${rule.note ?? ''}`.toLowerCase().includes(needle);
}

/** A number as plain decimal text, for editing: 12 gives "12", 0.5 gives "0.5", 1e-7 "0.0000001". */
export const plainDecimal = (value: number | null | undefined): string =>
  value === null || value === undefined ? '' : decimalText(value);

/** The number of a typed text, or null when blank; NaN when it is not a finite number. */
export function typedNumber(text: string): number | null {
  const trimmed = trimText(text);
  if (trimmed === '') return null;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : NaN;
}

export interface RuleDraft {
  mode: 'create' | 'edit';
  id: number | null;
  category: string;
  name: string;
  detail: string;
  points: string;
  note: string;
}

export function newRuleDraft(): RuleDraft {
  const [category] = RULE_CATEGORIES;
  return { mode: 'create', id: null, category, name: '', detail: '', points: '', note: '' };
}

export function ruleDraftOf(rule: EvaluationRule): RuleDraft {
  return {
    mode: 'edit',
    id: rule.id,
    category: rule.category,
    name: rule.name,
    detail: rule.detail ?? '',
    points: plainDecimal(rule.points),
    note: rule.note ?? '',
  };
}

export function isRuleDraftValid(draft: RuleDraft): boolean {
  const points = typedNumber(draft.points);
  return (
    trimText(draft.category) !== '' &&
    trimText(draft.name) !== '' &&
    points !== null &&
    !Number.isNaN(points)
  );
}

export interface ProofChoice {
  accepted: File[];
  rejections: string[];
}

/** The part of a file name after its last ".", lower-cased; the whole name without a ".". */
function extensionOf(name: string): string {
  return name.slice(name.lastIndexOf('.') + 1).toLowerCase();
}

/** Checks newly chosen files in the chooser's order against the images already held. */
export function chooseProofs(heldCount: number, files: readonly File[]): ProofChoice {
  const accepted: File[] = [];
  const rejections: string[] = [];
  for (const file of files) {
    if (!PROOF_IMAGE_EXTENSIONS.includes(extensionOf(file.name))) {
      rejections.push(`${file.name}（仅支持 png/jpg/jpeg/webp/bmp/gif）`);
    } else if (file.size > PROOF_IMAGE_MAX_BYTES) {
      rejections.push(`${file.name}（超过 10MB）`);
    } else if (heldCount + accepted.length >= PROOF_IMAGE_MAX_COUNT) {
      rejections.push(`至多 ${PROOF_IMAGE_MAX_COUNT} 张，${file.name} 未添加`);
    } else {
      accepted.push(file);
    }
  }
  return { accepted, rejections };
}

/**
 * Whether the claim form holds anything chosen or typed that leaving would throw away: a rule,
 * points, a description or proof images.
 */
export function claimHasInput(
  form: { selectedRuleId: string; claimedPoints: string; description: string },
  proofCount: number,
): boolean {
  return (
    form.selectedRuleId !== '' ||
    trimText(form.claimedPoints) !== '' ||
    trimText(form.description) !== '' ||
    proofCount > 0
  );
}

/**
 * What stops a claim from being sent, in the order the form checks it: no rule chosen, no proof
 * image, points typed that are not a number. Empty when the claim may go.
 */
export function claimProblem(
  rule: EvaluationRule | undefined,
  proofCount: number,
  claimedPoints: string,
): string {
  if (!rule) return '请选择对应的综测细则条目';
  if (proofCount === 0) return '请至少上传 1 张证明材料图片';
  if (Number.isNaN(typedNumber(claimedPoints))) return '申报分值格式不正确';
  return '';
}
