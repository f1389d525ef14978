import { useEffect, useRef } from 'preact/hooks';
import type { Project } from '../../core/records';
import { awardClass } from '../common/awardClass';

/**
 * The work's title, award, facts and introduction. The title is the screen's heading; it takes the
 * focus each time another work is shown, so the keyboard starts reading there.
 */
export function DetailHead({ project }: { project: Project }) {
  const {
    id,
    title,
    award_level: award,
    track,
    tech_category,
    year,
    owner_username,
    intro,
  } = project;
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => heading.current?.focus(), [id]);
  return (
    <div class="detail-head">
      <div class="detail-title-row">
        <h1 class="detail-title" ref={heading} tabIndex={-1}>
          {title}
        </h1>
        {award && <span class={`award-badge ${awardClass(award)}`}>{award}</span>}
      </div>
      <div class="detail-meta">
        {`${track || '—'} · ${tech_category || '—'} · ${year ?? '—'} · 作者：${owner_username || '匿名'}`}
      </div>
      {intro && <p class="detail-intro">{intro}</p>}
    </div>
  );
}
