import { useRef } from 'preact/hooks';
import { safeFileName } from '../../core/api-client';
import type { TransferProgress as TransferProgressState } from '../../core/progress';
import { formatSize } from '../../core/format';
import { GRANULE_KINDS, type Granule } from '../../core/records';
import { TabList } from '../common/TabList';
import { TransferProgress } from '../common/TransferProgress';
import { useFocusRescue } from '../common/useFocusRescue';

const PICTURE_NAME = /\.(png|jpe?g|gif|bmp|webp)$/i;

/** The icon of an attached file: a picture for the usual image types, a document otherwise. */
export function fileIcon(name: string): string {
  return PICTURE_NAME.test(name) ? '🖼' : '📄';
}

/** The first kind, in tab order, that has a granule; none for an empty list. */
export function firstKindWithGranules(items: readonly Granule[]): string | null {
  return (
    GRANULE_KINDS.find(({ key }) => items.some((granule) => granule.kind === key))?.key ?? null
  );
}

/** The kind tabs and the granules of the selected kind, blurred behind an overlay while locked. */
export function GranulePanel({
  items,
  activeKind,
  unlocked,
  downloadingId,
  downloadProgress,
  onSelectKind,
  onRequestUnlock,
  onDownload,
  onCancelDownload,
}: {
  items: readonly Granule[];
  activeKind: string;
  unlocked: boolean;
  downloadingId: number | null;
  downloadProgress: TransferProgressState | null;
  onSelectKind: (kind: string) => void;
  onRequestUnlock: () => void;
  onDownload: (granule: Granule) => void;
  onCancelDownload: () => void;
}) {
  const shown = items.filter((granule) => granule.kind === activeKind);
  return (
    <>
      <TabList
        tabs={GRANULE_KINDS.map(({ key, label }) => {
          const count = items.filter((granule) => granule.kind === key).length;
          const badge = count > 0 && <span class="kind-count">{count}</span>;
          return {
            key,
            label: (
              <>
                {label}
                {badge}
              </>
            ),
          };
        })}
        active={activeKind}
        onChoose={onSelectKind}
        listClass="kind-tabs"
        tabClass="kind-tab"
        label="知识颗粒分类"
        chooseOnMove
      />
      <div class="granule-list" role="tabpanel">
        {shown.length === 0 ? (
          <GranuleEmpty workHasGranules={items.length > 0} />
        ) : (
          shown.map((granule) => (
            <GranuleItem
              key={granule.id}
              granule={granule}
              unlocked={unlocked}
              downloadingId={downloadingId}
              downloadProgress={downloadProgress}
              onRequestUnlock={onRequestUnlock}
              onDownload={onDownload}
              onCancelDownload={onCancelDownload}
            />
          ))
        )}
      </div>
    </>
  );
}

function GranuleEmpty({ workHasGranules }: { workHasGranules: boolean }) {
  return (
    <div class="granule-empty">
      <div class="empty-icon" aria-hidden="true">
        🗂
      </div>
      {workHasGranules ? (
        <>
          <div>这个分类还没有内容</div>
          <div class="empty-sub">点上方其它分类看看，作者可能把资料放在别的分类里</div>
        </>
      ) : (
        <>
          <div>这份作品还没有上传知识颗粒</div>
          <div class="empty-sub">可能是刚上架或作者暂未整理，稍后再来看看</div>
        </>
      )}
    </div>
  );
}

function GranuleItem({
  granule,
  unlocked,
  downloadingId,
  downloadProgress,
  onRequestUnlock,
  onDownload,
  onCancelDownload,
}: {
  granule: Granule;
  unlocked: boolean;
  downloadingId: number | null;
  downloadProgress: TransferProgressState | null;
  onRequestUnlock: () => void;
  onDownload: (granule: Granule) => void;
  onCancelDownload: () => void;
}) {
  const { title, note_text: note, file_name: fileName, file_size: fileSize } = granule;
  const downloadButton = useRef<HTMLButtonElement>(null);
  // The button is disabled while its file downloads; the keyboard comes back to it afterwards.
  useFocusRescue(downloadButton, downloadingId === granule.id);
  return (
    <div class="granule-item">
      <div class="granule-title">{title}</div>
      <div class={unlocked ? 'granule-content' : 'granule-content blurred'}>
        {note && <div class="granule-note">{note}</div>}
        {fileName && (
          <div class="granule-file">
            <span class="file-icon" aria-hidden="true">
              {fileIcon(safeFileName(fileName))}
            </span>
            <span class="file-name">{safeFileName(fileName)}</span>
            <span class="file-size">{formatSize(fileSize)}</span>
            {unlocked ? (
              <>
                <button
                  ref={downloadButton}
                  type="button"
                  class="btn-ghost"
                  disabled={downloadingId !== null}
                  onClick={() => onDownload(granule)}
                >
                  {downloadingId === granule.id ? '下载中…' : '下载（含水印）'}
                </button>
                {downloadingId === granule.id && (
                  <>
                    <TransferProgress progress={downloadProgress} label="下载进度" />
                    <button type="button" class="btn-ghost" onClick={onCancelDownload}>
                      取消下载
                    </button>
                  </>
                )}
              </>
            ) : (
              <span class="file-lock" aria-hidden="true">
                🔒
              </span>
            )}
          </div>
        )}
      </div>
      {!unlocked && (
        <button
          type="button"
          class="locked-overlay"
          aria-label="申请解锁查看"
          onClick={onRequestUnlock}
        >
          <span class="lock-icon" aria-hidden="true">
            🔒
          </span>
          申请解锁查看
        </button>
      )}
    </div>
  );
}
