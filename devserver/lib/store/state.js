// The server's whole state, in memory, built from the seed. Fixture records name people by
// username; the state links them by id, as a database would.
import { GRANULE_KINDS } from './kinds.js';

// A fixture file gives its bytes as `base64`, as `text`, or only as a `size` (filled with a
// repeating pattern), which keeps fixtures of large files small.
function inlineBytes(file) {
  if (file.base64 !== undefined) return Buffer.from(file.base64, 'base64');
  if (file.size !== undefined) return Buffer.alloc(file.size, 'gearloom ');
  return Buffer.from(file.text ?? '', 'utf8');
}

function idOfUser(users, username) {
  if (username === null || username === undefined) return null;
  const user = users.find((u) => u.username === username);
  if (!user) throw new Error(`fixture names an unknown user: ${username}`);
  return user.id;
}

function nextIdAfter(records) {
  return records.reduce((max, r) => Math.max(max, r.id), 0) + 1;
}

function buildTags(projects) {
  const tags = [];
  for (const project of projects) {
    for (const name of project.tags ?? []) {
      if (!tags.some((t) => t.name === name)) tags.push({ id: tags.length + 1, name });
    }
  }
  return tags;
}

export function buildState({ fixture, passwordHashes }) {
  const users = fixture.users.map((u) => ({
    id: u.id,
    username: u.username,
    student_id: u.student_id ?? null,
    password_hash: passwordHashes.get(u.username),
    is_admin: Boolean(u.is_admin),
    is_counselor: Boolean(u.is_counselor),
    created_at: u.created_at,
  }));
  const userId = (name) => idOfUser(users, name);
  const tags = buildTags(fixture.projects);

  const projects = fixture.projects.map((p) => ({
    id: p.id,
    title: p.title,
    track: p.track ?? null,
    tech_category: p.tech_category ?? null,
    award_level: p.award_level ?? null,
    year: p.year ?? null,
    intro: p.intro ?? null,
    owner_id: userId(p.owner),
    tag_ids: (p.tags ?? []).map((name) => tags.find((t) => t.name === name).id),
    status: p.status,
    review_reason: p.review_reason ?? null,
    created_at: p.created_at,
  }));

  const granules = fixture.projects.flatMap((p) =>
    (p.granules ?? []).map((g) => {
      if (!GRANULE_KINDS.includes(g.kind))
        throw new Error(`fixture granule ${g.id} has kind ${g.kind}`);
      return {
        id: g.id,
        project_id: p.id,
        kind: g.kind,
        title: g.title,
        note_text: g.note_text ?? null,
        file: g.file ? { name: g.file.name, data: inlineBytes(g.file) } : null,
      };
    }),
  );

  const unlockRequests = (fixture.unlock_requests ?? []).map((r) => ({
    id: r.id,
    project_id: r.project_id,
    user_id: userId(r.requester),
    reason: r.reason,
    status: r.status,
    review_reason: r.review_reason ?? null,
    reviewer_id: userId(r.reviewer),
    created_at: r.created_at,
    reviewed_at: r.reviewed_at ?? null,
  }));

  const downloadLogs = (fixture.download_logs ?? []).map((entry) => {
    const granule = granules.find((g) => g.id === entry.granule_id);
    const project = projects.find((p) => p.id === granule.project_id);
    return {
      id: entry.id,
      user_id: userId(entry.username),
      username: entry.username,
      granule_id: granule.id,
      granule_title: granule.title,
      project_id: project.id,
      project_title: project.title,
      file_name: granule.file.name,
      created_at: entry.created_at,
    };
  });

  const rules = fixture.rules.map((r) => ({
    id: r.id,
    category: r.category,
    name: r.name,
    detail: r.detail ?? null,
    note: r.note ?? null,
    points: r.points,
    is_active: r.is_active !== false,
  }));

  const claims = (fixture.claims ?? []).map((c) => {
    const rule = rules.find((r) => r.id === c.rule_id);
    return {
      id: c.id,
      user_id: userId(c.claimant),
      rule_id: rule.id,
      category: rule.category,
      item_name: rule.name,
      status: c.status,
      points_claimed: c.points_claimed ?? null,
      points_awarded: c.points_awarded ?? null,
      description: c.description ?? null,
      review_comment: c.review_comment ?? null,
      reviewer_id: userId(c.reviewer),
      created_at: c.created_at,
      reviewed_at: c.reviewed_at ?? null,
      files: c.files.map((f) => ({ id: f.id, file_name: f.file_name, data: inlineBytes(f) })),
    };
  });

  const messages = (fixture.messages ?? []).map((m) => ({
    id: m.id,
    sender_id: userId(m.sender),
    recipient_id: userId(m.recipient),
    title: m.title,
    body: m.body,
    created_at: m.created_at,
    read_by: new Set((m.read_by ?? []).map(userId)),
  }));

  const state = {
    settings: { ...fixture.settings },
    logo: null,
    logoUpdatedAt: null,
    users,
    inviteCodes: (fixture.invite_codes ?? []).map((c) => ({ ...c })),
    tags,
    projects,
    granules,
    unlockRequests,
    downloadLogs,
    rules,
    claims,
    messages,
  };
  const collections = [
    'users',
    'tags',
    'projects',
    'granules',
    'unlockRequests',
    'downloadLogs',
    'rules',
  ];
  state.nextIds = Object.fromEntries(
    [...collections, 'claims', 'messages'].map((name) => [name, nextIdAfter(state[name])]),
  );
  state.nextIds.claimFiles = nextIdAfter(claims.flatMap((c) => c.files));
  return state;
}

export function takeId(state, collection) {
  const id = state.nextIds[collection];
  state.nextIds[collection] = id + 1;
  return id;
}

export function nowIso() {
  return new Date().toISOString();
}
