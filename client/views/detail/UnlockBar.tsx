import { useRef } from 'preact/hooks';
import { useFocusRescue } from '../common/useFocusRescue';
import type { UnlockState } from '../../core/records';

/** The member's unlock state of a work, with the request button where one can be sent. */
export function UnlockBar({
  status,
  studentId,
  reviewReason,
  onRequest,
}: {
  status: UnlockState;
  studentId: string | null | undefined;
  reviewReason: string | null;
  onRequest: () => void;
}) {
  const bar = useRef<HTMLDivElement>(null);
  // A sent request turns "申请解锁" into the disabled "审批中": the keyboard stays on the bar.
  useFocusRescue(bar, status);
  let text: string;
  let button = null;
  switch (status) {
    case 'approved':
      text = `已解锁 · 解锁至：${studentId || '当前账号'}`;
      break;
    case 'pending':
      text = '审批中 · 管理员审核后可查看与下载';
      button = (
        <button type="button" class="btn-primary unlock-btn" disabled>
          审批中
        </button>
      );
      break;
    case 'rejected':
      text = reviewReason ? `已拒绝：${reviewReason}` : '已拒绝';
      break;
    default:
      text = '未申请 · 以下内容模糊预览';
      button = (
        <button type="button" class="btn-primary unlock-btn" onClick={onRequest}>
          申请解锁
        </button>
      );
  }
  return (
    <div ref={bar} class={`unlock-bar st-${status}`} role="status" tabIndex={-1}>
      <span class="unlock-dot" aria-hidden="true" />
      <span class="unlock-text">{text}</span>
      {button}
    </div>
  );
}
