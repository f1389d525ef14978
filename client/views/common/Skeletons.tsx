/** Placeholder shapes shown while a view's first load runs. */
export function SkeletonLines() {
  return (
    <>
      <div class="sk-line sk-title" />
      <div class="sk-line" />
      <div class="sk-line sk-short" />
    </>
  );
}

export function SkeletonCard({ withCover = false }: { withCover?: boolean }) {
  return (
    <div class="sk-card" aria-hidden="true">
      {withCover && <div class="sk-cover shimmer" />}
      {withCover && (
        <div class="card-body">
          <SkeletonLines />
        </div>
      )}
    </div>
  );
}
