import { useCallback, useRef, useState } from 'preact/hooks';
import type { TransferProgress as Progress } from '../../core/progress';
import { formatSize } from '../../core/format';

/** Transfers up to this size finish too fast for a bar to help. */
export const PROGRESS_MIN_BYTES = 1024 * 1024;

/**
 * The progress of the one transfer a view runs, redrawn at most once per hundredth of the whole;
 * `report` takes every step, `reset` hides the bar.
 */
export function useTransferProgress() {
  const [progress, setProgress] = useState<Progress | null>(null);
  const lastStep = useRef(-1);
  const report = useCallback((next: Progress) => {
    const step = next.total ? Math.floor((100 * next.done) / next.total) : 0;
    if (step === lastStep.current) return;
    lastStep.current = step;
    setProgress(next);
  }, []);
  const reset = useCallback(() => {
    lastStep.current = -1;
    setProgress(null);
  }, []);
  return { progress, report, reset };
}

/** A thin bar with the bytes moved and the whole, shown for transfers above 1 MiB only. */
export function TransferProgress({
  progress,
  label,
}: {
  progress: Progress | null;
  label: string;
}) {
  if (!progress || progress.total === null || progress.total <= PROGRESS_MIN_BYTES) return null;
  const { total } = progress;
  const done = Math.min(progress.done, total);
  return (
    <span class="transfer-progress">
      <progress max={total} value={done} aria-label={label} />
      <span class="transfer-size">{`${formatSize(done)} / ${formatSize(total)}`}</span>
    </span>
  );
}
