import type { VNode } from 'preact';
import { SkeletonCard } from './Skeletons';

/**
 * The body of a loaded list: a failure text in its place when the list has one of its own, a
 * placeholder card until the list is loaded, the empty text for a loaded empty list (not while an
 * error banner stands, `quiet`), else one row per record.
 */
export function LoadedList<T>({
  items,
  emptyText,
  quiet = false,
  error = '',
  row,
}: {
  items: readonly T[] | undefined;
  emptyText: string;
  quiet?: boolean;
  /** A failure shown where the rows would be, for a list without a banner. */
  error?: string;
  row: (item: T) => VNode;
}) {
  if (error !== '') return <p class="empty-tip">{error}</p>;
  if (items === undefined) return <SkeletonCard />;
  if (items.length === 0) return quiet ? null : <p class="empty-tip">{emptyText}</p>;
  return <>{items.map(row)}</>;
}
