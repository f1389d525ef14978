/** Stands in for a tab whose screen is not part of this build yet. */
export function NotYetAvailable() {
  return (
    <div class="empty-state">
      <span class="empty-icon" aria-hidden="true">
        🛠
      </span>
      <p>该功能尚未开放</p>
    </div>
  );
}
