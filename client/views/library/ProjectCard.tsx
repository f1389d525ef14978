import type { Project } from '../../core/records';
import { awardClass } from '../common/awardClass';

const COVER_COLOURS = ['#0b57d0', '#1a73e8', '#3f51b5', '#00695c', '#6a1b9a'] as const;

/** The cover colour of a work: picked by its id, so a work keeps its colour across pages. */
export function coverColour(id: number): string {
  return COVER_COLOURS[id % COVER_COLOURS.length];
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
  // A button whose name is what the card shows: the body comes first so that the name starts with
  // the title; the style draws the cover above it. The initial is decoration.
  return (
    <button type="button" class="project-card" onClick={() => onOpen(project)}>
      <span class="card-body">
        <span class="card-title" title={title}>
          {title}
        </span>
        <span class="card-meta">
          {`${owner_username || '匿名'} · ${year ?? '—'} · ${track || '—'}`}
        </span>
        {shownTags.length > 0 && (
          <span class="card-tags">
            {shownTags.map((tag) => (
              <span class="mini-tag" key={tag.id}>
                {tag.name}
              </span>
            ))}
          </span>
        )}
      </span>
      <span class="cover" style={{ background: coverColour(id) }}>
        <span class="cover-char" aria-hidden="true">
          {Array.from(title)[0] ?? ''}
        </span>
        <span class={`award-badge ${awardClass(award)}`}>{award || '未评级'}</span>
      </span>
    </button>
  );
}
