import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { describeError } from '../../core/api-client';
import type { GranuleDraft, Project } from '../../core/records';
import { createProject, listProjects } from '../../core/api/projects';
import { trimText } from '../../core/format';
import { Toast } from '../common/Toast';
import {
  PROGRESS_MIN_BYTES,
  TransferProgress,
  useTransferProgress,
} from '../common/TransferProgress';
import { useAction } from '../common/useAction';
import { useLoad } from '../common/useLoad';
import { useToast } from '../common/useToast';
import { useUnsavedWork } from '../common/unsavedWork';
import { ConfirmStep } from './ConfirmStep';
import { FactsStep } from './FactsStep';
import { GranulesStep } from './GranulesStep';
import type { OversizeFile } from './OversizeAlert';
import { WizardSteps } from './WizardSteps';
import {
  anyGranuleFilled,
  ATTACHMENT_LIMIT_MB,
  emptyDrafts,
  factsComplete,
  initialFacts,
  isOversize,
  MAX_TAGS,
  NO_SUGGESTIONS,
  SUGGESTION_SAMPLE_SIZE,
  suggestionsFrom,
  tagFromInput,
  WIZARD_STEPS,
  wizardHasInput,
} from './wizardRules';

const LAST_STEP = WIZARD_STEPS.length - 1;

export function UploadWizard({
  onDone,
  onCancel,
}: {
  onDone: (project: Project) => void;
  onCancel: () => void;
}) {
  const [step, setStep] = useState(0);
  const [facts, setFacts] = useState(initialFacts);
  const [drafts, setDrafts] = useState<GranuleDraft[]>(emptyDrafts);
  const [tags, setTags] = useState<string[]>([]);
  const [tagInput, setTagInput] = useState('');
  const [oversize, setOversize] = useState<OversizeFile | null>(null);
  const [error, setError] = useState('');
  const uploadProgress = useTransferProgress();
  const [toastText, showToast] = useToast();
  // A failed sample load leaves the fields without suggestions.
  const suggestionLoad = useLoad(
    () =>
      listProjects({ page: 1, page_size: SUGGESTION_SAMPLE_SIZE }).then((sample) =>
        suggestionsFrom(sample.items),
      ),
    [],
  );
  const suggestions = suggestionLoad.data ?? NO_SUGGESTIONS;
  // Nothing typed or chosen is thrown away unasked, by "取消上传" or by leaving the tab.
  const confirmLeave = useUnsavedWork(wizardHasInput(facts, drafts, tags, tagInput));
  const stepHeading = useRef<HTMLHeadingElement>(null);
  const shownStep = useRef(step);

  // A step change moves the focus off the step buttons, so that a key pressed again on "下一步"
  // can never land on the next step's button ("确认提交") unseen. The first step focuses its first
  // field itself; the others focus their heading. Before the next key press, hence a layout effect.
  useLayoutEffect(() => {
    if (shownStep.current === step) return;
    shownStep.current = step;
    if (step > 0) stepHeading.current?.focus();
  }, [step]);

  const updateDraft = (kind: string, patch: Partial<GranuleDraft>) =>
    setDrafts((current) =>
      current.map((draft) => (draft.kind === kind ? { ...draft, ...patch } : draft)),
    );

  const pickFile = (kind: string, file: File | null): boolean => {
    if (file && isOversize(file)) {
      setOversize({ name: file.name, size: file.size, kind });
      updateDraft(kind, { file: null });
      return false;
    }
    setOversize(null);
    updateDraft(kind, { file });
    return true;
  };

  const removeFile = (kind: string) => {
    setOversize(null);
    updateDraft(kind, { file: null });
  };

  const next = () => {
    setError('');
    if (step === 0 && !factsComplete(facts)) {
      setError('请填写作品名称、4 位年份与一句话简介后再继续');
      return;
    }
    if (step === 1 && !anyGranuleFilled(drafts)) {
      setError('至少填写一类知识颗粒（文本或附件）后再继续');
      return;
    }
    setStep(Math.min(LAST_STEP, step + 1));
  };

  const commitTag = (text: string) => {
    const tag = tagFromInput(text);
    if (tag === '') return;
    if (tags.includes(tag)) {
      setTagInput('');
      return;
    }
    if (tags.length >= MAX_TAGS) {
      showToast(`最多 ${MAX_TAGS} 个标签`);
      return;
    }
    setTags([...tags, tag]);
    setTagInput('');
  };

  const submission = useAction(async () => {
    setError('');
    const tooLarge = drafts.find((draft) => draft.file && isOversize(draft.file));
    if (tooLarge?.file) {
      const { name, size } = tooLarge.file;
      setOversize({ name, size, kind: tooLarge.kind });
      setError(`「${name}」超过 ${ATTACHMENT_LIMIT_MB}MB，请先处理附件再提交`);
      return;
    }
    const attachedBytes = drafts.reduce((sum, draft) => sum + (draft.file?.size ?? 0), 0);
    const onProgress = attachedBytes > PROGRESS_MIN_BYTES ? uploadProgress.report : undefined;
    try {
      const created = await createProject(
        {
          title: trimText(facts.title),
          track: trimText(facts.track),
          tech_category: trimText(facts.techCategory),
          award_level: trimText(facts.awardLevel),
          year: trimText(facts.year),
          intro: trimText(facts.intro),
          tags,
          granules: drafts,
        },
        onProgress,
      );
      onDone(created);
    } catch (failure) {
      setError(describeError(failure, '提交失败，请稍后重试'));
    }
    uploadProgress.reset();
  });
  const submitting = submission.busy;

  return (
    <div class="upload">
      <div class="upload-head">
        <h1 class="upload-title">上传作品</h1>
        <button type="button" class="btn-ghost" onClick={() => confirmLeave(onCancel)}>
          取消上传
        </button>
      </div>

      <WizardSteps current={step} />

      <div class="upload-card">
        <h2 class="visually-hidden" ref={stepHeading} tabIndex={-1}>
          {WIZARD_STEPS[step]}
        </h2>
        {step === 0 && (
          <FactsStep
            facts={facts}
            suggestions={suggestions}
            onChange={(patch) => setFacts((current) => ({ ...current, ...patch }))}
          />
        )}
        {step === 1 && (
          <GranulesStep
            drafts={drafts}
            oversize={oversize}
            onNoteChange={(kind, note) => updateDraft(kind, { note })}
            onPick={pickFile}
            onRemoveFile={removeFile}
          />
        )}
        {step === 2 && (
          <ConfirmStep
            facts={facts}
            drafts={drafts}
            tags={tags}
            tagInput={tagInput}
            tagSuggestions={suggestions.tags}
            onTagInput={setTagInput}
            onTagCommit={commitTag}
            onTagRemove={(tag) => setTags(tags.filter((kept) => kept !== tag))}
          />
        )}
      </div>

      {error && (
        <div class="alert alert-error upload-error" role="alert">
          {error}
        </div>
      )}

      <div class="upload-actions">
        {step > 0 && (
          <button
            key="back"
            type="button"
            class="btn-ghost"
            disabled={submitting}
            onClick={() => setStep(step - 1)}
          >
            上一步
          </button>
        )}
        {step < LAST_STEP ? (
          // "下一步" and "确认提交" are two elements, never one button relabelled.
          <button key="next" type="button" class="btn-primary" onClick={next}>
            下一步
          </button>
        ) : (
          <button
            key="submit"
            type="button"
            class="btn-primary"
            disabled={submitting}
            onClick={() => void submission.run()}
          >
            {submitting ? '提交中…' : '确认提交'}
          </button>
        )}
        {submitting && <TransferProgress progress={uploadProgress.progress} label="上传进度" />}
      </div>

      <Toast text={toastText} />
    </div>
  );
}
