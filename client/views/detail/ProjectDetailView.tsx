import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { describeError, safeFileName } from '../../core/api-client';
import { trimText } from '../../core/format';
import { isDesktopShell } from '../../core/shell-bridge';
import { downloadGranuleFile } from '../../core/api/downloads';
import type { OpenedDownload } from '../../core/downloads';
import { getGranules, getProject, getRelated } from '../../core/api/projects';
import { listUnlockRequests, requestUnlock } from '../../core/api/unlock';
import {
  GRANULE_KINDS,
  isUnlockState,
  type Granule,
  type GranuleSet,
  type Project,
  type UnlockState,
} from '../../core/records';
import { ErrorBanner } from '../common/ErrorBanner';
import { SkeletonLines } from '../common/Skeletons';
import { Toast } from '../common/Toast';
import { useTransferProgress } from '../common/TransferProgress';
import { useAction } from '../common/useAction';
import { useLoad } from '../common/useLoad';
import { useToast } from '../common/useToast';
import { DetailHead } from './DetailHead';
import { GranulePanel, firstKindWithGranules } from './GranulePanel';
import { RelatedList } from './RelatedList';
import { UnlockBar } from './UnlockBar';
import { UnlockDialog } from './UnlockDialog';

const DETAIL_TOAST_MS = 2600;

function unlockState(granules: GranuleSet | null): UnlockState {
  const status = granules?.unlock_status;
  return isUnlockState(status) ? status : 'none';
}

interface Detail {
  project: Project | null;
  granules: GranuleSet | null;
  related: Project[];
  /** The administrator's reason when the member's unlock request was rejected. */
  reviewReason: string | null;
}

const NOTHING_LOADED: Detail = { project: null, granules: null, related: [], reviewReason: null };

/** The work, its granules and related works at once; then the rejection reason, if rejected. */
async function loadDetail(projectId: number): Promise<Detail> {
  const [project, granules, related] = await Promise.all([
    getProject(projectId),
    getGranules(projectId),
    getRelated(projectId),
  ]);
  let reviewReason: string | null = null;
  if (unlockState(granules) === 'rejected') {
    const requests = await listUnlockRequests();
    reviewReason =
      requests.find((request) => request.project_id === projectId)?.review_reason || null;
  }
  return { project, granules, related, reviewReason };
}

export function ProjectDetailView({
  projectId,
  studentId,
  onBack,
  onOpenProject,
}: {
  projectId: number;
  studentId: string | null | undefined;
  onBack: () => void;
  onOpenProject: (id: number) => void;
}) {
  const [activeKind, setActiveKind] = useState(GRANULE_KINDS[0].key);
  const [unlockOpen, setUnlockOpen] = useState(false);
  const [reason, setReason] = useState('');
  const [downloadingId, setDownloadingId] = useState<number | null>(null);
  const downloadProgress = useTransferProgress();
  // The download under way, for "取消下载"; a cancel before its head arrived ends it on arrival.
  const runningDownload = useRef<{ file: OpenedDownload | null; cancelled: boolean } | null>(null);
  const [toastText, showToast] = useToast(DETAIL_TOAST_MS, true);

  const detail = useLoad(() => loadDetail(projectId), [projectId], {
    fallback: '加载失败，请稍后重试',
  });
  const { project, granules, related, reviewReason } = detail.data ?? NOTHING_LOADED;

  // Before the arrived list is drawn, so that the panel never shows an emptied kind first.
  useLayoutEffect(() => {
    if (!granules) return;
    setActiveKind((current) =>
      granules.items.some((granule) => granule.kind === current)
        ? current
        : (firstKindWithGranules(granules.items) ?? current),
    );
  }, [granules]);

  const unlockRequest = useAction(async () => {
    if (trimText(reason) === '') return;
    try {
      await requestUnlock(projectId, reason);
      setUnlockOpen(false);
      setReason('');
      showToast('解锁申请已提交，等待管理员审批');
      await detail.reload();
    } catch (failure) {
      showToast(describeError(failure, '提交失败，请稍后重试'));
    }
  });

  const download = useAction(async (granule: Granule) => {
    setDownloadingId(granule.id);
    const running: { file: OpenedDownload | null; cancelled: boolean } = {
      file: null,
      cancelled: false,
    };
    runningDownload.current = running;
    try {
      const file = await downloadGranuleFile(granule.id, granule.file_size ?? null);
      running.file = file;
      if (running.cancelled) file.cancel();
      // A cancelled download is no failure and saves nothing: no toast.
      const path = running.cancelled ? null : await file.save(downloadProgress.report);
      if (path) showToast(`已保存到：${path}`);
      // In the shell no path means the save dialog was cancelled: nothing was saved, so no toast.
      else if (!isDesktopShell() && !running.cancelled) {
        showToast(`已开始下载：${safeFileName(file.filename)}`);
      }
    } catch (failure) {
      if (!running.cancelled) showToast(describeError(failure, '下载失败，请稍后重试'));
    }
    runningDownload.current = null;
    downloadProgress.reset();
    setDownloadingId(null);
  });

  const cancelDownload = () => {
    const running = runningDownload.current;
    if (!running || running.cancelled) return;
    running.cancelled = true;
    running.file?.cancel();
  };

  const openUnlock = () => setUnlockOpen(true);

  const { loading, error } = detail;
  let content = null;
  if (loading && !project) {
    content = (
      <div class="detail-skeleton" aria-hidden="true">
        <SkeletonLines />
      </div>
    );
  } else if (error) {
    content = <ErrorBanner icon="🔌" text={error} onRetry={() => void detail.reload()} />;
  } else if (project) {
    content = (
      <>
        <DetailHead project={project} />
        <UnlockBar
          status={unlockState(granules)}
          studentId={studentId}
          reviewReason={reviewReason}
          onRequest={openUnlock}
        />
        <GranulePanel
          items={granules?.items ?? []}
          activeKind={activeKind}
          unlocked={granules?.unlocked === true}
          downloadingId={downloadingId}
          downloadProgress={downloadProgress.progress}
          onSelectKind={setActiveKind}
          onRequestUnlock={openUnlock}
          onDownload={(granule) => void download.run(granule)}
          onCancelDownload={cancelDownload}
        />
        <RelatedList works={related} onOpen={onOpenProject} />
      </>
    );
  }

  return (
    <div class="detail">
      <button type="button" class="back-btn" onClick={onBack}>
        ← 返回作品库
      </button>
      {content}
      {unlockOpen && (
        <UnlockDialog
          workTitle={project?.title ?? ''}
          reason={reason}
          submitting={unlockRequest.busy}
          onReasonChange={setReason}
          onCancel={() => setUnlockOpen(false)}
          onSubmit={() => void unlockRequest.run()}
        />
      )}
      <Toast text={toastText} />
    </div>
  );
}
