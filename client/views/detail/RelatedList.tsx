import type { Project } from '../../core/records';

export function RelatedList({ works, onOpen }: { works: Project[]; onOpen: (id: number) => void }) {
  if (works.length === 0) return null;
  return (
    <section class="related" aria-labelledby="related-title">
      <h2 class="related-title" id="related-title">
        相关推荐
      </h2>
      <div class="related-list">
        {works.map((work) => (
          <button type="button" class="related-card" key={work.id} onClick={() => onOpen(work.id)}>
            <span class="related-name">{work.title}</span>
            <span class="related-meta">{`${work.award_level || '—'} · ${work.year ?? '—'}`}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
