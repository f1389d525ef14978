// The library's search: text over title, intro and tag names; facet values OR-ed within a facet
// and AND-ed across facets.

export const FACETS = ['track', 'tech_category', 'award_level', 'year'];

export function splitFacetValues(raw) {
  return (raw ?? '')
    .split(',')
    .map((v) => v.trim())
    .filter((v) => v !== '');
}

function searchableText(state, project) {
  const tagNames = project.tag_ids.map((id) => state.tags.find((t) => t.id === id)?.name ?? '');
  return [project.title, project.intro ?? '', ...tagNames].join('\n').toLowerCase();
}

// Each word of the search text must appear somewhere; words are split on any white space.
function matchesText(state, project, q) {
  const words = q.toLowerCase().split(/\s+/u).filter(Boolean);
  if (words.length === 0) return true;
  const text = searchableText(state, project);
  return words.every((w) => text.includes(w));
}

function matchesFacets(project, facets) {
  return FACETS.every((facet) => {
    const wanted = facets[facet];
    if (!wanted || wanted.length === 0) return true;
    const value = project[facet];
    return value !== null && wanted.includes(String(value));
  });
}

export function searchProjects(state, { status, q, facets }) {
  return state.projects.filter(
    (p) => p.status === status && matchesFacets(p, facets) && matchesText(state, p, q),
  );
}

// Related works: approved, sharing the track, the category or tags; the most in common first.
export function relatedProjects(state, project, limit = 4) {
  const score = (other) =>
    (other.track && other.track === project.track ? 3 : 0) +
    (other.tech_category && other.tech_category === project.tech_category ? 2 : 0) +
    other.tag_ids.filter((id) => project.tag_ids.includes(id)).length * 2;
  return state.projects
    .filter((p) => p.id !== project.id && p.status === 'approved')
    .map((p) => ({ project: p, score: score(p) }))
    .filter((entry) => entry.score > 0)
    .sort(
      (a, b) =>
        b.score - a.score ||
        (b.project.year ?? 0) - (a.project.year ?? 0) ||
        a.project.id - b.project.id,
    )
    .slice(0, limit)
    .map((entry) => entry.project);
}
