import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { describeError, safeFileName, saveBlob } from '../../core/api-client';
import { trimText } from '../../core/format';
import { downloadGranuleFile } from '../../core/api/downloads';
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
import { useLatestLoad } from '../common/useLatestLoad';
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
  const [project, setProject] = useState<Project | null>(null);
  const [granules, setGranules] = useState<GranuleSet | null>(null);
  const [related, setRelated] = useState<Project[]>([]);
  const [activeKind, setActiveKind] = useState(GRANULE_KINDS[0].key);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [reviewReason, setReviewReason] = useState<string | null>(null);
  const [unlockOpen, setUnlockOpen] = useState(false);
  const [reason, setReason] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [downloadingId, setDownloadingId] = useState<number | null>(null);
  const [toastText, showToast] = useToast(DETAIL_TOAST_MS, true);
  const loads = useLatestLoad();
  // The state flags above redraw the buttons; these refs stop a second click arriving before that.
  const submittingNow = useRef(false);
  const downloadingNow = useRef(false);

  const load = useCallback(async () => {
    const isLatest = loads.start();
    setLoading(true);
    setError('');
    try {
      const [work, set, relatedWorks] = await Promise.all([
        getProject(projectId),
        getGranules(projectId),
        getRelated(projectId),
      ]);
      let rejection: string | null = null;
      if (unlockState(set) === 'rejected') {
        const requests = await listUnlockRequests();
        rejection =
          requests.find((request) => request.project_id === projectId)?.review_reason || null;
      }
      if (!isLatest()) return;
      setProject(work);
      setGranules(set);
      setRelated(relatedWorks);
      setReviewReason(rejection);
      setActiveKind((current) =>
        set.items.some((granule) => granule.kind === current)
          ? current
          : (firstKindWithGranules(set.items) ?? current),
      );
    } catch (failure) {
      if (!isLatest()) return;
      setError(describeError(failure, '加载失败，请稍后重试'));
    }
    setLoading(false);
  }, [projectId, loads]);

  useEffect(() => {
    void load();
  }, [load]);

  const sendUnlockRequest = async () => {
    if (submittingNow.current || trimText(reason) === '') return;
    submittingNow.current = true;
    setSubmitting(true);
    try {
      await requestUnlock(projectId, reason);
      setUnlockOpen(false);
      setReason('');
      showToast('解锁申请已提交，等待管理员审批');
      await load();
    } catch (failure) {
      showToast(describeError(failure, '提交失败，请稍后重试'));
    }
    submittingNow.current = false;
    setSubmitting(false);
  };

  const download = async (granule: Granule) => {
    if (downloadingNow.current) return;
    downloadingNow.current = true;
    setDownloadingId(granule.id);
    try {
      const file = await downloadGranuleFile(granule.id);
      const path = await saveBlob(file.bytes, file.filename);
      showToast(path ? `已保存到：${path}` : `已开始下载：${safeFileName(file.filename)}`);
    } catch (failure) {
      showToast(describeError(failure, '下载失败，请稍后重试'));
    }
    downloadingNow.current = false;
    setDownloadingId(null);
  };

  const openUnlock = () => setUnlockOpen(true);

  let content = null;
  if (loading && !project) {
    content = (
      <div class="detail-skeleton" aria-hidden="true">
        <SkeletonLines />
      </div>
    );
  } else if (error) {
    content = <ErrorBanner icon="🔌" text={error} onRetry={() => void load()} />;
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
          onSelectKind={setActiveKind}
          onRequestUnlock={openUnlock}
          onDownload={(granule) => void download(granule)}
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
          submitting={submitting}
          onReasonChange={setReason}
          onCancel={() => setUnlockOpen(false)}
          onSubmit={() => void sendUnlockRequest()}
        />
      )}
      <Toast text={toastText} />
    </div>
  );
}
