import { carriesFiles } from './useFileDrop';

function isTextField(target: EventTarget | null): boolean {
  return (
    target instanceof HTMLElement &&
    (target.isContentEditable ||
      target instanceof HTMLInputElement ||
      target instanceof HTMLTextAreaElement)
  );
}

/**
 * A file or link dropped on the page, outside the drop areas, does nothing: left to the web view,
 * it would replace the interface with the dropped item. Text dragged into a field still lands.
 */
export function guardFileDrops(page: Document): void {
  const refuse = (event: DragEvent) => {
    // A drop area below has taken the drag already.
    if (event.defaultPrevented) return;
    if (!carriesFiles(event) && isTextField(event.target)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'none';
  };
  page.addEventListener('dragover', refuse);
  page.addEventListener('drop', refuse);
}
