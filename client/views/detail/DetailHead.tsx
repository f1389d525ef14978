import type { Project } from '../../core/records';

export function DetailHead({ project }: { project: Project }) {
  const { title, award_level: award, track, tech_category, year, owner_username, intro } = project;
  return (
    <header class="detail-head">
      <div class="detail-title-row">
        <h2 class="detail-title">{title}</h2>
        {award && <span class="award-badge award-gold">{award}</span>}
      </div>
      <div class="detail-meta">
        {`${track || '—'} · ${tech_category || '—'} · ${year ?? '—'} · 作者：${owner_username || '匿名'}`}
      </div>
      {intro && <p class="detail-intro">{intro}</p>}
    </header>
  );
}
