import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';

/** Shown over a drop area while files are dragged over it. */
export const DROP_HINT = '松开以添加文件';

/** Whether a drag carries files from outside the page (not text or a link being moved). */
export function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer?.types ?? []).includes('Files');
}

interface FileDrop {
  /** True while files are dragged over the area. */
  over: boolean;
  /** Spread onto the area's element. */
  handlers: Pick<
    JSX.HTMLAttributes<HTMLElement>,
    'onDragEnter' | 'onDragOver' | 'onDragLeave' | 'onDrop'
  >;
}

/**
 * Makes an element take dropped files and hand them to `onFiles`, the same function its file
 * chooser calls, so a drop passes the chooser's own checks. While `disabled`, a drop is swallowed
 * (the page-wide guard would otherwise let it through) and nothing is taken.
 */
export function useFileDrop(onFiles: (files: File[]) => void, disabled = false): FileDrop {
  const [over, setOver] = useState(false);
  // dragenter/dragleave fire for every child crossed; only the outermost pair counts.
  const depth = useRef(0);
  const leaveAll = () => {
    depth.current = 0;
    setOver(false);
  };
  const accept = (event: DragEvent) => {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = disabled ? 'none' : 'copy';
  };
  return {
    over: over && !disabled,
    handlers: {
      onDragEnter: (event) => {
        if (!carriesFiles(event)) return;
        accept(event);
        depth.current += 1;
        setOver(true);
      },
      onDragOver: (event) => {
        if (carriesFiles(event)) accept(event);
      },
      onDragLeave: (event) => {
        if (!carriesFiles(event)) return;
        depth.current = Math.max(0, depth.current - 1);
        if (depth.current === 0) setOver(false);
      },
      onDrop: (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        leaveAll();
        const files = Array.from(event.dataTransfer?.files ?? []);
        if (!disabled && files.length > 0) onFiles(files);
      },
    },
  };
}

/** The highlight laid over a drop area while files are over it. */
export function DropHint() {
  return <div class="drop-hint">{DROP_HINT}</div>;
}
