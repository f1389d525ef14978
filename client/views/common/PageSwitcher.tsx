/** "上一页" / "n / m" / "下一页" under a list that the server pages. */
export function PageSwitcher({
  label,
  page,
  pages,
  onPage,
}: {
  /** The navigation landmark's name, telling which list it pages. */
  label: string;
  page: number;
  pages: number;
  onPage: (page: number) => void;
}) {
  return (
    <nav class="pager" aria-label={label}>
      <button
        type="button"
        class="btn-ghost btn-small"
        disabled={page <= 1}
        onClick={() => onPage(page - 1)}
      >
        上一页
      </button>
      <span class="page-ind">{`${page} / ${pages}`}</span>
      <button
        type="button"
        class="btn-ghost btn-small"
        disabled={page >= pages}
        onClick={() => onPage(page + 1)}
      >
        下一页
      </button>
    </nav>
  );
}
