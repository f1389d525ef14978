// @vitest-environment node
import type { Project, ProjectDraft } from '../records';
import { aFile, itSendsWithTheToken, partsOf, useSentRequests } from '../testing/sent-requests';
import {
  createProject,
  deriveFacets,
  getGranules,
  getProject,
  getRelated,
  listMyProjects,
  listPendingProjects,
  listProjects,
  projectDraftForm,
  projectQueryString,
  reviewProject,
} from './projects';

describe('projectQueryString', () => {
  it.each([
    [{}, ''],
    [{ q: '', track: [], year: [], page: 0, page_size: 0 }, ''],
    [{ page: 1, page_size: 8 }, 'page=1&page_size=8'],
    [{ page_size: 8, page: 1 }, 'page=1&page_size=8'],
    [
      { q: '机械 臂', track: ['RoboMaster', 'RoboCon'], page: 1 },
      'q=%E6%9C%BA%E6%A2%B0+%E8%87%82&track=RoboMaster%2CRoboCon&page=1',
    ],
    [
      {
        page_size: 50,
        year: ['2025', '2024'],
        award_level: ['一等奖'],
        tech_category: ['视觉'],
        track: ['A'],
        q: 'x',
        page: 2,
      },
      'q=x&track=A&tech_category=%E8%A7%86%E8%A7%89&award_level=%E4%B8%80%E7%AD%89%E5%A5%96&year=2025%2C2024&page=2&page_size=50',
    ],
    [{ q: "a*b-c.d_e~f!'()&=+/" }, 'q=a*b-c.d_e%7Ef%21%27%28%29%26%3D%2B%2F'],
  ])('%j encodes as %j', (query, encoded) => {
    expect(projectQueryString(query)).toBe(encoded);
  });
});

describe('projectDraftForm', () => {
  const draft = (overrides: Partial<ProjectDraft>): ProjectDraft => ({
    title: '齿轮 机器人',
    track: '',
    tech_category: '',
    award_level: '',
    year: '',
    intro: '',
    tags: [],
    granules: [],
    ...overrides,
  });

  it('sends the title alone when nothing else was filled in', async () => {
    const blankGranules = ['structure', 'electro'].map((kind) => ({
      kind,
      note: ' \u3000\n',
      file: null,
    }));
    expect(await partsOf(projectDraftForm(draft({ granules: blankGranules })))).toEqual([
      ['title', '齿轮 机器人'],
    ]);
  });

  it('sends the filled parts in their fixed order with files under their own names', async () => {
    const form = projectDraftForm(
      draft({
        track: 'RoboMaster',
        award_level: '一等奖',
        year: '2024',
        intro: '全向轮底盘',
        tags: ['视觉', '底盘'],
        granules: [
          { kind: 'structure', note: '  ', file: null },
          { kind: 'electro', note: ' 接线说明\n', file: aFile('pcb', '电路图 v2.pdf') },
          { kind: 'algorithm', note: '', file: aFile('print(1)', 'main.py') },
          { kind: 'vision', note: '标定', file: null },
          { kind: 'bom', note: '', file: null },
          { kind: 'pitfalls', note: '复盘', file: null },
        ],
      }),
    );
    expect(await partsOf(form)).toEqual([
      ['title', '齿轮 机器人'],
      ['track', 'RoboMaster'],
      ['award_level', '一等奖'],
      ['year', '2024'],
      ['intro', '全向轮底盘'],
      ['tags', '视觉,底盘'],
      ['granule_electro', '接线说明'],
      ['file_electro', { fileName: '电路图 v2.pdf', text: 'pcb' }],
      ['file_algorithm', { fileName: 'main.py', text: 'print(1)' }],
      ['granule_vision', '标定'],
      ['granule_pitfalls', '复盘'],
    ]);
  });
});

describe('deriveFacets', () => {
  const work = (fields: Partial<Project>): Project => ({
    id: 1,
    title: 'x',
    tags: [],
    status: 'approved',
    created_at: '2024-01-01T00:00:00Z',
    ...fields,
  });

  it('lists distinct values in first-seen order, years newest first, no empty choices', () => {
    const facets = deriveFacets([
      work({ track: 'RoboCon', tech_category: '视觉', award_level: '二等奖', year: 2024 }),
      work({ track: null, tech_category: '', award_level: '一等奖', year: 2026 }),
      work({ track: '', tech_category: '控制', award_level: null, year: 2025 }),
      work({ track: 'RoboMaster', tech_category: '视觉', award_level: '二等奖', year: 2026 }),
      work({ track: 'RoboCon', year: null }),
    ]);
    expect(facets).toEqual({
      track: ['RoboCon', 'RoboMaster'],
      tech_category: ['视觉', '控制'],
      award_level: ['二等奖', '一等奖'],
      year: ['2026', '2025', '2024'],
    });
  });
});

describe('work calls', () => {
  const emptyDraft = {
    track: '',
    tech_category: '',
    award_level: '',
    intro: '',
    tags: [],
    granules: [],
  };

  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/projects', () => listProjects({})],
    ['GET /api/projects?page=1&page_size=8', () => listProjects({ page: 1, page_size: 8 })],
    ['GET /api/projects/3', () => getProject(3)],
    ['GET /api/projects/3/granules', () => getGranules(3)],
    ['GET /api/projects/3/related', () => getRelated(3)],
    [
      'POST /api/projects',
      () => createProject({ ...emptyDraft, title: 'T', year: '2024' }),
      [
        ['title', 'T'],
        ['year', '2024'],
      ],
      null,
    ],
    ['GET /api/projects/mine', () => listMyProjects()],
    ['GET /api/projects?status=pending&page_size=50', () => listPendingProjects()],
    [
      'POST /api/projects/4/review',
      () => reviewProject(4, 'approve', '无关'),
      { status: 'approve', reason: '' },
    ],
    [
      'POST /api/projects/4/review',
      () => reviewProject(4, 'reject', ' 资料不全 '),
      { status: 'reject', reason: '资料不全' },
    ],
  ]);
});
