// A new work from the upload wizard's multipart body: facts, comma-joined tags, and per kind an
// optional note (granule_{kind}) and an optional attachment (file_{kind}).
import { invalid, issue } from '../http/validation.js';
import { bareFileName, formView } from '../http/multipart.js';
import { GRANULE_KINDS, GRANULE_LABELS } from '../store/kinds.js';
import { takeId, nowIso } from '../store/state.js';

function optionalText(form, name) {
  const value = form.text(name)?.trim();
  return value ? value : null;
}

function readYear(form, problems) {
  const raw = optionalText(form, 'year');
  if (raw === null) return null;
  if (!/^\d{4}$/.test(raw)) {
    problems.push(issue('int_parsing', ['body', 'year'], '年份应为四位数字', raw));
    return null;
  }
  return Number(raw);
}

function tagIdsFor(state, raw) {
  const names = [
    ...new Set(
      (raw ?? '')
        .split(',')
        .map((t) => t.trim())
        .filter(Boolean),
    ),
  ];
  return names.map((name) => {
    let tag = state.tags.find((t) => t.name === name);
    if (!tag) {
      tag = { id: takeId(state, 'tags'), name };
      state.tags.push(tag);
    }
    return tag.id;
  });
}

export function createProjectFromForm(state, owner, parts) {
  const form = formView(parts);
  const problems = [];
  const title = optionalText(form, 'title');
  if (title === null) problems.push(issue('missing', ['body', 'title'], '作品名称必填'));
  const year = readYear(form, problems);
  if (problems.length) throw invalid(problems);

  const project = {
    id: takeId(state, 'projects'),
    title,
    track: optionalText(form, 'track'),
    tech_category: optionalText(form, 'tech_category'),
    award_level: optionalText(form, 'award_level'),
    year,
    intro: optionalText(form, 'intro'),
    owner_id: owner.id,
    tag_ids: tagIdsFor(state, form.text('tags')),
    status: 'pending',
    review_reason: null,
    created_at: nowIso(),
  };
  state.projects.push(project);

  for (const kind of GRANULE_KINDS) {
    const note = optionalText(form, `granule_${kind}`);
    const file = form.file(`file_${kind}`);
    if (note === null && !file) continue;
    state.granules.push({
      id: takeId(state, 'granules'),
      project_id: project.id,
      kind,
      title: GRANULE_LABELS[kind],
      note_text: note,
      file: file ? { name: bareFileName(file.filename), data: Buffer.from(file.data) } : null,
    });
  }
  return project;
}
