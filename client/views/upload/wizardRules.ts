// The wizard's own rules, kept free of the DOM: limits, step checks, tag cleaning and the summary.

import { formatSize, trimText } from '../../core/format';
import {
  GRANULE_KINDS,
  granuleKindLabel,
  type GranuleDraft,
  type Project,
} from '../../core/records';
import { deriveFacets } from '../../core/api/projects';

export const WIZARD_STEPS = ['作品信息', '知识颗粒', '标签与确认'] as const;

/** 50 MiB; a file of exactly this size is accepted. */
export const MAX_ATTACHMENT_BYTES = 52428800;
/** The limit as the texts write it, with the unit "MB". */
export const ATTACHMENT_LIMIT_MB = 50;
export const MAX_TAGS = 8;
export const SUGGESTION_SAMPLE_SIZE = 50;

export const OVERSIZE_TIPS = [
  '压缩后再传：图片转 JPG/WebP、PDF 用「缩小文件」导出，通常可降到 50MB 以内',
  '只截取关键页/关键参数，把完整资料留在自己的网盘里',
  '附件不是必须的：先把要点写进上面的文字笔记，同样会被保存',
] as const;

export interface WorkFacts {
  title: string;
  track: string;
  techCategory: string;
  awardLevel: string;
  year: string;
  intro: string;
}

export interface Suggestions {
  track: string[];
  techCategory: string[];
  awardLevel: string[];
  tags: string[];
}

export const NO_SUGGESTIONS: Suggestions = {
  track: [],
  techCategory: [],
  awardLevel: [],
  tags: [],
};

export function emptyDrafts(): GranuleDraft[] {
  return GRANULE_KINDS.map(({ key }) => ({ kind: key, note: '', file: null }));
}

const FOUR_ASCII_DIGITS = /^[0-9]{4}$/;

/** Step 0 needs a name, a year of exactly four ASCII digits and an introduction. */
/** The facts of a new work before anything is typed: the year is the current one. */
export function initialFacts(): WorkFacts {
  return {
    title: '',
    track: '',
    techCategory: '',
    awardLevel: '',
    year: String(new Date().getFullYear()),
    intro: '',
  };
}

/** Whether the wizard holds anything typed or chosen that leaving it would throw away. */
export function wizardHasInput(
  facts: WorkFacts,
  drafts: readonly GranuleDraft[],
  tags: readonly string[],
  tagInput: string,
): boolean {
  const initial = initialFacts();
  const typedFact = (Object.keys(initial) as (keyof WorkFacts)[]).some(
    (key) => trimText(facts[key]) !== trimText(initial[key]),
  );
  return typedFact || anyGranuleFilled(drafts) || tags.length > 0 || trimText(tagInput) !== '';
}

export function factsComplete(facts: WorkFacts): boolean {
  return (
    trimText(facts.title) !== '' &&
    FOUR_ASCII_DIGITS.test(trimText(facts.year)) &&
    trimText(facts.intro) !== ''
  );
}

export const isOversize = (file: { size: number }) => file.size > MAX_ATTACHMENT_BYTES;

const BYTES_PER_MB = 1048576;

/**
 * The size of a refused attachment, written so that it visibly exceeds the limit: as `formatSize`
 * gives it, with two decimals where one decimal reads as the limit itself, and as a byte count
 * where two decimals still do (52428801 bytes are "50.0 MB" and "50.00 MB").
 */
export function oversizeSizeText(bytes: number): string {
  const shown = formatSize(bytes);
  if (shown !== `${ATTACHMENT_LIMIT_MB}.0 MB`) return shown;
  const twoDecimals = (bytes / BYTES_PER_MB).toFixed(2);
  return twoDecimals === `${ATTACHMENT_LIMIT_MB}.00` ? `${bytes} B` : `${twoDecimals} MB`;
}

const hasContent = (draft: GranuleDraft) => trimText(draft.note) !== '' || draft.file !== null;

/** Step 1 needs at least one kind with a note or an attachment. */
export function anyGranuleFilled(drafts: readonly GranuleDraft[]): boolean {
  return drafts.some(hasContent);
}

/**
 * The text a tag field gives as a tag: without ASCII commas and trimmed, so that commas at the
 * edges leave no spaces behind (" , , " gives no tag); empty when none.
 */
export function tagFromInput(input: string): string {
  return trimText(input.replaceAll(',', ''));
}

/** What the summary shows after the bold title: the year, then award, track and category when given. */
export function summaryDetails(facts: WorkFacts): string {
  const extras = [facts.awardLevel, facts.track, facts.techCategory]
    .filter((value) => trimText(value) !== '')
    .map((value) => ` · ${value}`);
  return `（${facts.year}）${extras.join('')}`;
}

/** The filled kinds, each marked when it carries an attachment; "无" when none is filled. */
export function granuleSummary(drafts: readonly GranuleDraft[]): string {
  const filled = drafts
    .filter(hasContent)
    .map((draft) => granuleKindLabel(draft.kind) + (draft.file ? '（含附件）' : ''));
  return filled.length > 0 ? filled.join('、') : '无';
}

/** Suggested values from a sample of works: distinct non-empty values in first-seen order. */
export function suggestionsFrom(items: readonly Project[]): Suggestions {
  const facets = deriveFacets(items);
  const tagNames = items
    .flatMap((item) => (item.tags ?? []).map((tag) => tag.name))
    .filter(Boolean);
  return {
    track: facets.track,
    techCategory: facets.tech_category,
    awardLevel: facets.award_level,
    tags: [...new Set(tagNames)],
  };
}
