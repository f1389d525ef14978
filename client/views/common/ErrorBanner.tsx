/** The red bar of a failed load, with its retry link. */
export function ErrorBanner({
  icon,
  text,
  onRetry,
}: {
  icon: string;
  text: string;
  onRetry: () => void;
}) {
  return (
    <div class="alert alert-error boundary-alert" role="alert">
      <span class="alert-icon" aria-hidden="true">
        {icon}
      </span>
      <span class="alert-text">{text}</span>
      <button type="button" class="link-btn retry-link" onClick={onRetry}>
        重试
      </button>
    </div>
  );
}
