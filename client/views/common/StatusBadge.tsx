import { statusBadge, type StatusLabels } from '../../core/records';

/** A status word as its pill, from the labels of its kind of record. */
export function StatusBadge({ labels, status }: { labels: StatusLabels; status: string }) {
  const { text, className } = statusBadge(labels, status);
  return <span class={className ? `status-badge ${className}` : 'status-badge'}>{text}</span>;
}
