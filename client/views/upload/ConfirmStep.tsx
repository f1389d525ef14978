import type { GranuleDraft } from '../../core/records';
import { TagEditor } from './TagEditor';
import { granuleSummary, MAX_TAGS, summaryDetails, type WorkFacts } from './wizardRules';

export function ConfirmStep({
  facts,
  drafts,
  tags,
  tagInput,
  tagSuggestions,
  onTagInput,
  onTagCommit,
  onTagRemove,
}: {
  facts: WorkFacts;
  drafts: readonly GranuleDraft[];
  tags: readonly string[];
  tagInput: string;
  tagSuggestions: readonly string[];
  onTagInput: (text: string) => void;
  onTagCommit: (text: string) => void;
  onTagRemove: (tag: string) => void;
}) {
  return (
    <>
      <div class="tag-field">
        <span class="field-label">{`标签（点击推荐或回车自填，最多 ${MAX_TAGS} 个）`}</span>
        <TagEditor
          tags={tags}
          input={tagInput}
          suggestions={tagSuggestions}
          onInput={onTagInput}
          onCommit={onTagCommit}
          onRemove={onTagRemove}
        />
      </div>
      <section class="confirm-box" aria-labelledby="confirm-heading">
        <h3 class="confirm-heading" id="confirm-heading">
          确认信息
        </h3>
        <div class="confirm-headline">
          <strong>{facts.title}</strong>
          {summaryDetails(facts)}
        </div>
        <div class="confirm-intro">{facts.intro}</div>
        <div class="confirm-meta">{`颗粒：${granuleSummary(drafts)}`}</div>
        {tags.length > 0 && <div class="confirm-meta">{`标签：${tags.join('、')}`}</div>}
        <p class="confirm-note">提交后进入「待审核」状态，管理员审核通过后将在作品库展示。</p>
      </section>
    </>
  );
}
