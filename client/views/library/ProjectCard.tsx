import type { Project } from '../../core/records';

export const COVER_COLOURS = ['#0b57d0', '#1a73e8', '#3f51b5', '#00695c', '#6a1b9a'] as const;

const AWARD_CLASSES: Readonly<Record<string, string>> = {
  一等奖: 'award-gold',
  二等奖: 'award-silver',
  三等奖: 'award-bronze',
};

/** The cover colour of a work: picked by its id, so a work keeps its colour across pages. */
export function coverColour(id: number): string {
  return COVER_COLOURS[id % COVER_COLOURS.length];
}

/** The badge class of an award level; any level outside the three prizes is plain. */
function awardClass(level: string | null | undefined): string {
  return (level && AWARD_CLASSES[level]) || 'award-plain';
}

const MAX_CARD_TAGS = 4;

export function ProjectCard({
  project,
  onOpen,
}: {
  project: Project;
  onOpen: (project: Project) => void;
}) {
  const { id, title, award_level: award, owner_username, year, track, tags } = project;
  const shownTags = (tags ?? []).slice(0, MAX_CARD_TAGS);
  return (
    <div
      class="project-card"
      role="button"
      tabIndex={0}
      aria-label={title}
      onClick={() => onOpen(project)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') onOpen(project);
      }}
    >
      <div class="cover" style={{ background: coverColour(id) }}>
        <span class="cover-char">{Array.from(title)[0] ?? ''}</span>
        <span class={`award-badge ${awardClass(award)}`}>{award || '未评级'}</span>
      </div>
      <div class="card-body">
        <div class="card-title" title={title}>
          {title}
        </div>
        <div class="card-meta">
          {`${owner_username || '匿名'} · ${year ?? '—'} · ${track || '—'}`}
        </div>
        {shownTags.length > 0 && (
          <div class="card-tags">
            {shownTags.map((tag) => (
              <span class="mini-tag" key={tag.id}>
                {tag.name}
              </span>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
