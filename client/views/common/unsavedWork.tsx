import { createContext, type VNode } from 'preact';
import {
  useCallback,
  useContext,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from 'preact/hooks';
import { Modal } from './Modal';

/** How a screen holding typed work is left: never without asking whether to discard it. */
interface UnsavedWorkGuard {
  /** A form tells whether it holds anything typed or chosen now. */
  setUnsaved: (owner: string, unsaved: boolean) => void;
  /** Runs `leave` at once when no form holds anything; else asks first, and "放弃" runs it. */
  confirmLeave: (leave: () => void) => void;
}

const UnsavedWorkContext = createContext<UnsavedWorkGuard>({
  setUnsaved: () => {},
  confirmLeave: (leave) => leave(),
});

/**
 * The guard of a frame whose screens hold forms (the home frame), for the frame's own ways out
 * (tabs, signing out) and, given to `UnsavedWorkProvider`, for the forms inside. Answers the guard
 * and the discard dialog while it is open.
 */
export function useUnsavedWorkGuard(): { guard: UnsavedWorkGuard; dialog: VNode | null } {
  const owners = useRef(new Set<string>());
  const [pendingLeave, setPendingLeave] = useState<(() => void) | null>(null);
  const guard = useMemo<UnsavedWorkGuard>(
    () => ({
      setUnsaved: (owner, unsaved) => {
        if (unsaved) owners.current.add(owner);
        else owners.current.delete(owner);
      },
      confirmLeave: (leave) => {
        if (owners.current.size === 0) leave();
        else setPendingLeave(() => leave);
      },
    }),
    [],
  );
  const dialog = pendingLeave && (
    <DiscardDialog
      onKeep={() => setPendingLeave(null)}
      onDiscard={() => {
        setPendingLeave(null);
        owners.current.clear();
        pendingLeave();
      }}
    />
  );
  return { guard, dialog };
}

/** Makes a frame's guard the one its forms report to. */
export const UnsavedWorkProvider = UnsavedWorkContext.Provider;

/**
 * For a form inside a guarded frame: reports whether it holds anything typed or chosen, and
 * answers how to leave it from inside (a cancel button): through the discard question when needed.
 */
export function useUnsavedWork(unsaved: boolean): (leave: () => void) => void {
  const { setUnsaved, confirmLeave } = useContext(UnsavedWorkContext);
  const owner = useId();
  // Reported as the render commits, not after the next paint: a way out taken within the same
  // frame as the last keystroke must already see the typed work.
  useLayoutEffect(() => setUnsaved(owner, unsaved), [setUnsaved, owner, unsaved]);
  useLayoutEffect(() => () => setUnsaved(owner, false), [setUnsaved, owner]);
  return useCallback((leave: () => void) => confirmLeave(leave), [confirmLeave]);
}

/** "放弃未提交的作品？": Escape and "继续编辑" stay, "放弃" leaves and drops what was typed. */
function DiscardDialog({ onKeep, onDiscard }: { onKeep: () => void; onDiscard: () => void }) {
  return (
    <Modal title="放弃未提交的作品？" onCancel={onKeep}>
      <div class="modal-actions">
        <button type="button" class="btn-ghost" onClick={onKeep}>
          继续编辑
        </button>
        <button type="button" class="btn-ghost btn-danger" onClick={onDiscard}>
          放弃
        </button>
      </div>
    </Modal>
  );
}
