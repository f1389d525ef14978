/** How many pages `total` items fill at `pageSize` a page; an empty list still has its one page. */
export const pageCount = (total: number, pageSize: number): number =>
  Math.max(1, Math.ceil(total / pageSize));

/**
 * "上一页" / indicator / "下一页" under a list that the server pages. It hides itself while the
 * list fits on one page, unless it carries a `summary` (which tells the count even then).
 */
export function PageSwitcher({
  label,
  page,
  total,
  pageSize,
  onPage,
  busy = false,
  summary,
}: {
  /** The navigation landmark's name, telling which list it pages. */
  label: string;
  page: number;
  /** Items over all pages. */
  total: number;
  pageSize: number;
  onPage: (page: number) => void;
  /** A page is loading: both buttons wait for it. */
  busy?: boolean;
  /** The indicator's text in place of "{page} / {pages}", shown with the larger buttons. */
  summary?: (page: number, pages: number) => string;
}) {
  const pages = pageCount(total, pageSize);
  if (!summary && pages <= 1) return null;
  const buttonClass = summary ? 'btn-ghost' : 'btn-ghost btn-small';
  return (
    <nav class="pager" aria-label={label}>
      <button
        type="button"
        class={buttonClass}
        disabled={page <= 1 || busy}
        onClick={() => onPage(Math.max(1, page - 1))}
      >
        上一页
      </button>
      {summary ? (
        <span class="pager-info">{summary(page, pages)}</span>
      ) : (
        <span class="page-ind">{`${page} / ${pages}`}</span>
      )}
      <button
        type="button"
        class={buttonClass}
        disabled={page >= pages || busy}
        onClick={() => onPage(Math.min(pages, page + 1))}
      >
        下一页
      </button>
    </nav>
  );
}
