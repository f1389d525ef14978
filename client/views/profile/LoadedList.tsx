import type { VNode } from 'preact';
import { SkeletonCard } from '../common/Skeletons';

/**
 * The body of one of the view's lists: a placeholder card until the list is loaded, the empty text
 * for a loaded empty list (not while an error banner stands, `quiet`), else one row per record.
 */
export function LoadedList<T>({
  items,
  emptyText,
  quiet,
  row,
}: {
  items: readonly T[] | undefined;
  emptyText: string;
  quiet: boolean;
  row: (item: T) => VNode;
}) {
  if (items === undefined) return <SkeletonCard />;
  if (items.length === 0) return quiet ? null : <p class="empty-tip">{emptyText}</p>;
  return <>{items.map(row)}</>;
}
