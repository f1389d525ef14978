import type { Ref } from 'preact';
import { useEffect, useId, useRef } from 'preact/hooks';
import { Field } from '../common/Field';
import type { Suggestions, WorkFacts } from './wizardRules';

/** A one-line field that offers suggested values while typing and accepts any text. */
function SuggestingInput({
  caption,
  value,
  placeholder,
  options,
  onInput,
}: {
  caption: string;
  value: string;
  placeholder: string;
  options: readonly string[];
  onInput: (value: string) => void;
}) {
  const listId = useId();
  return (
    <Field
      label={caption}
      control={(id) => (
        <>
          <input
            id={id}
            type="text"
            aria-label={caption}
            list={listId}
            value={value}
            placeholder={placeholder}
            onInput={(event) => onInput(event.currentTarget.value)}
          />
          <datalist id={listId}>
            {options.map((option) => (
              <option key={option} value={option} />
            ))}
          </datalist>
        </>
      )}
    />
  );
}

/** A one-line field the step cannot pass without. */
function RequiredInput({
  caption,
  value,
  placeholder,
  inputMode,
  inputRef,
  onInput,
}: {
  caption: string;
  value: string;
  placeholder: string;
  inputMode?: 'numeric';
  inputRef?: Ref<HTMLInputElement>;
  onInput: (value: string) => void;
}) {
  return (
    <Field
      label={caption}
      required
      control={(id) => (
        <input
          id={id}
          ref={inputRef}
          type="text"
          inputMode={inputMode}
          aria-label={caption}
          aria-required="true"
          value={value}
          placeholder={placeholder}
          onInput={(event) => onInput(event.currentTarget.value)}
        />
      )}
    />
  );
}

export function FactsStep({
  facts,
  suggestions,
  onChange,
}: {
  facts: WorkFacts;
  suggestions: Suggestions;
  onChange: (patch: Partial<WorkFacts>) => void;
}) {
  const titleField = useRef<HTMLInputElement>(null);
  useEffect(() => titleField.current?.focus(), []);
  return (
    <>
      <RequiredInput
        caption="作品名称"
        inputRef={titleField}
        value={facts.title}
        placeholder="如：视觉分拣小车"
        onInput={(title) => onChange({ title })}
      />
      <div class="field-row">
        <SuggestingInput
          caption="赛道"
          value={facts.track}
          placeholder="硬件赛道 / 软件赛道…"
          options={suggestions.track}
          onInput={(track) => onChange({ track })}
        />
        <SuggestingInput
          caption="技术分类"
          value={facts.techCategory}
          placeholder="机械结构 / 运动控制…"
          options={suggestions.techCategory}
          onInput={(techCategory) => onChange({ techCategory })}
        />
      </div>
      <div class="field-row">
        <SuggestingInput
          caption="获奖等级"
          value={facts.awardLevel}
          placeholder="一等奖 / 成长赛道…"
          options={suggestions.awardLevel}
          onInput={(awardLevel) => onChange({ awardLevel })}
        />
        <RequiredInput
          caption="年份"
          inputMode="numeric"
          value={facts.year}
          placeholder="2026"
          onInput={(year) => onChange({ year })}
        />
      </div>
      <Field
        label="一句话简介"
        required
        control={(id) => (
          <textarea
            id={id}
            class="reason-input"
            rows={3}
            aria-label="一句话简介"
            aria-required="true"
            value={facts.intro}
            placeholder="用一句话说明作品亮点，如：基于视觉识别的全自动分拣小车…"
            onInput={(event) => onChange({ intro: event.currentTarget.value })}
          />
        )}
      />
    </>
  );
}
