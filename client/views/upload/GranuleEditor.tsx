import type { ComponentChildren } from 'preact';
import { useId, useRef } from 'preact/hooks';
import { formatSize } from '../../core/format';
import type { GranuleDraft } from '../../core/records';
import { DropHint, useFileDrop } from '../common/useFileDrop';
import { useFocusRescue } from '../common/useFocusRescue';
import { ATTACHMENT_LIMIT_MB } from './wizardRules';

/**
 * One kind's note and optional attachment. The attachment stays a File handle and is never read
 * here. `onPick` answers whether the file was taken; a refused file is cleared from the picker.
 */
export function GranuleEditor({
  draft,
  label,
  onNoteChange,
  onPick,
  onRemoveFile,
  children,
}: {
  draft: GranuleDraft;
  label: string;
  onNoteChange: (note: string) => void;
  onPick: (file: File | null) => boolean;
  onRemoveFile: () => void;
  /** Shown at the end of the editor: the alert about a file refused for this kind. */
  children?: ComponentChildren;
}) {
  const labelId = useId();
  const picker = useRef<HTMLInputElement>(null);
  const pickButton = useRef<HTMLButtonElement>(null);
  // The chip goes with its remove button; the keyboard goes on from the picker.
  useFocusRescue(pickButton, draft.file);
  const clearPicker = () => {
    if (picker.current) picker.current.value = '';
  };
  // A drop is a choice of its first file, as the picker allows one.
  const drop = useFileDrop((files) => {
    clearPicker();
    onPick(files[0]);
  });
  return (
    <section
      class={drop.over ? 'granule-edit drop-over' : 'granule-edit'}
      role="group"
      aria-labelledby={labelId}
      {...drop.handlers}
    >
      <div class="granule-edit-head">
        <span class="granule-edit-label" id={labelId}>
          {label}
        </span>
        {draft.file && (
          <span class="file-chip">
            {`${draft.file.name} · ${formatSize(draft.file.size)}`}
            <button
              type="button"
              class="file-chip-x"
              aria-label={`移除${label}附件`}
              onClick={() => {
                clearPicker();
                onRemoveFile();
              }}
            >
              ×
            </button>
          </span>
        )}
      </div>
      <textarea
        class="reason-input"
        rows={3}
        aria-label={`${label}笔记`}
        value={draft.note}
        placeholder={`记录${label}要点，如接线图说明、参数配置、踩坑过程…`}
        onInput={(event) => onNoteChange(event.currentTarget.value)}
      />
      <div class="file-pick">
        <input
          type="file"
          aria-label={`${label}附件`}
          ref={picker}
          onChange={(event) => {
            if (!onPick(event.currentTarget.files?.[0] ?? null)) clearPicker();
          }}
        />
        <button
          ref={pickButton}
          type="button"
          class="btn-ghost"
          aria-label={`+ 选择附件：${label}`}
          onClick={() => picker.current?.click()}
        >
          + 选择附件
        </button>
      </div>
      <div class="file-limit-hint">{`单个附件 ≤ ${ATTACHMENT_LIMIT_MB}MB`}</div>
      {children}
      {drop.over && <DropHint />}
    </section>
  );
}
