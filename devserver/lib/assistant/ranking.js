// Ranks approved works against a question: each query term found in a field adds that field's
// weight, scaled by how rare the term is across the library.
import { termSet, termsOf, matchedPhrases } from './terms.js';

const FIELD_WEIGHTS = { title: 4, tags: 3, facets: 2, intro: 2, notes: 1 };
const FIELD_LABELS = {
  title: '标题',
  tags: '标签',
  facets: '赛道/分类',
  intro: '简介',
  notes: '知识颗粒',
};

function fieldsOf(state, project) {
  const notes = state.granules
    .filter((g) => g.project_id === project.id)
    .map((g) => `${g.title} ${g.note_text ?? ''}`)
    .join('\n');
  return {
    title: termSet(project.title),
    tags: termSet(
      project.tag_ids.map((id) => state.tags.find((t) => t.id === id)?.name ?? '').join(' '),
    ),
    facets: termSet(`${project.track ?? ''} ${project.tech_category ?? ''}`),
    intro: termSet(project.intro ?? ''),
    notes: termSet(notes),
  };
}

// Works far behind the best match are noise rather than references.
const RELATIVE_CUTOFF = 0.3;

export function rankProjects(state, question, limit = 3) {
  const queryTerms = termsOf(question);
  const distinct = [...new Set(queryTerms.map((t) => t.term))];
  const library = state.projects
    .filter((p) => p.status === 'approved')
    .map((project) => ({ project, fields: fieldsOf(state, project) }));
  const rarity = new Map(
    distinct.map((term) => {
      const holders = library.filter(({ fields }) =>
        Object.values(fields).some((set) => set.has(term)),
      );
      return [term, Math.log(1 + library.length / (1 + holders.length))];
    }),
  );
  const hits = library
    .map(({ project, fields }) => {
      let score = 0;
      const matched = new Set();
      const matchedFields = new Set();
      for (const term of distinct) {
        for (const [field, set] of Object.entries(fields)) {
          if (!set.has(term)) continue;
          score += FIELD_WEIGHTS[field] * rarity.get(term);
          matched.add(term);
          matchedFields.add(field);
        }
      }
      return {
        project,
        score,
        phrases: matchedPhrases(queryTerms, matched),
        fields: Object.keys(FIELD_LABELS)
          .filter((f) => matchedFields.has(f))
          .map((f) => FIELD_LABELS[f]),
      };
    })
    .filter((hit) => hit.score > 0)
    .sort((a, b) => b.score - a.score || a.project.id - b.project.id);
  return hits.filter((hit) => hit.score >= hits[0].score * RELATIVE_CUTOFF).slice(0, limit);
}
