import { granuleKindLabel, type GranuleDraft } from '../../core/records';
import { GranuleEditor } from './GranuleEditor';
import { OversizeAlert, type OversizeFile } from './OversizeAlert';
import { ATTACHMENT_LIMIT_MB } from './wizardRules';

export function GranulesStep({
  drafts,
  oversize,
  onNoteChange,
  onPick,
  onRemoveFile,
}: {
  drafts: readonly GranuleDraft[];
  oversize: OversizeFile | null;
  onNoteChange: (kind: string, note: string) => void;
  onPick: (kind: string, file: File | null) => boolean;
  onRemoveFile: (kind: string) => void;
}) {
  return (
    <>
      <p class="upload-tip">
        {`逐类填写文本笔记，可选附件（单文件 ≤${ATTACHMENT_LIMIT_MB}MB）；至少填写一类。`}
      </p>
      {drafts.map((draft) => (
        <GranuleEditor
          key={draft.kind}
          draft={draft}
          label={granuleKindLabel(draft.kind)}
          onNoteChange={(note) => onNoteChange(draft.kind, note)}
          onPick={(file) => onPick(draft.kind, file)}
          onRemoveFile={() => onRemoveFile(draft.kind)}
        >
          {oversize?.kind === draft.kind && <OversizeAlert file={oversize} />}
        </GranuleEditor>
      ))}
    </>
  );
}
