import { granuleKindLabel } from '../../core/records';
import { ATTACHMENT_LIMIT_MB, OVERSIZE_TIPS, oversizeSizeText } from './wizardRules';

/** The last attachment refused for its size. */
export interface OversizeFile {
  name: string;
  size: number;
  /** The granule kind whose picker chose it. */
  kind: string;
}

export function OversizeAlert({ file }: { file: OversizeFile }) {
  return (
    <div class="alert alert-error oversize-alert" role="alert">
      <div class="oversize-head">
        <span class="alert-icon" aria-hidden="true">
          📎
        </span>
        <span class="alert-text">
          {`附件太大：「${file.name}」（${oversizeSizeText(file.size)}）超过单文件 ${ATTACHMENT_LIMIT_MB}MB 上限， 已自动跳过该附件，「${granuleKindLabel(file.kind)}」的文字笔记仍在`}
        </span>
      </div>
      <ul class="oversize-tips">
        {OVERSIZE_TIPS.map((tip) => (
          <li key={tip}>{tip}</li>
        ))}
      </ul>
    </div>
  );
}
