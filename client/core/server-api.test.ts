// @vitest-environment node
// Node's own fetch, FormData and multipart parser: bodies are encoded and read back for real.
import type { ClaimDraft, Project, ProjectDraft, User } from './records';
import * as ServerApi from './server-api';
import {
  claimDraftForm,
  claimsQueryString,
  deriveFacets,
  projectDraftForm,
  projectQueryString,
} from './server-api';
import { initSessionStore, saveSession, setServerBase } from './session';
import { MemoryStorage } from './testing/memory-storage';

type Part = [name: string, value: string | { fileName: string; text: string }];

/** Encodes the form as multipart, as fetch would send it, and parses the body back. */
async function partsOf(form: FormData): Promise<Part[]> {
  const encoded = new Response(form);
  expect(encoded.headers.get('content-type')).toMatch(/^multipart\/form-data; boundary=/);
  const parsed = await encoded.formData();
  const parts: Part[] = [];
  for (const [name, value] of parsed.entries()) {
    parts.push([
      name,
      typeof value === 'string' ? value : { fileName: value.name, text: await value.text() },
    ]);
  }
  return parts;
}

const file = (text: string, name: string) => new File([text], name);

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

describe('claimsQueryString', () => {
  it.each([
    [undefined, 1, 'page=1'],
    ['', 3, 'page=3'],
    ['pending', 1, 'status=pending&page=1'],
    ['已 通过', 2, 'status=%E5%B7%B2+%E9%80%9A%E8%BF%87&page=2'],
  ])('status %j, page %i encodes as %j', (status, page, encoded) => {
    expect(claimsQueryString(status, page)).toBe(encoded);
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
          { kind: 'electro', note: ' 接线说明\n', file: file('pcb', '电路图 v2.pdf') },
          { kind: 'algorithm', note: '', file: file('print(1)', 'main.py') },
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

describe('claimDraftForm', () => {
  it.each([
    [{ rule_id: null, description: '', points_claimed: null, files: [] }, []],
    [
      { rule_id: 4, description: '', points_claimed: 12, files: [] },
      [
        ['rule_id', '4'],
        ['points_claimed', '12'],
      ],
    ],
    [
      { rule_id: null, description: '省赛', points_claimed: Number.NaN, files: [] },
      [['description', '省赛']],
    ],
  ] satisfies [ClaimDraft, Part[]][])('%#: sends only what is there', async (claim, parts) => {
    expect(await partsOf(claimDraftForm(claim))).toEqual(parts);
  });

  it('sends every proof image under the name files, in the order chosen', async () => {
    const form = claimDraftForm({
      rule_id: 3,
      description: '国家级一等奖',
      points_claimed: 12.5,
      files: [file('a', '证书.png'), file('b', 'photo 2.jpg'), file('c', '证书.png')],
    });
    expect(await partsOf(form)).toEqual([
      ['rule_id', '3'],
      ['description', '国家级一等奖'],
      ['points_claimed', '12.5'],
      ['files', { fileName: '证书.png', text: 'a' }],
      ['files', { fileName: 'photo 2.jpg', text: 'b' }],
      ['files', { fileName: '证书.png', text: 'c' }],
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

interface Sent {
  method: string;
  path: string;
  contentType: string | null;
  authorization: string | null;
  body: unknown;
}

describe('server calls', () => {
  const member: User = {
    id: 7,
    username: '林舟',
    student_id: null,
    is_admin: false,
    is_counselor: false,
  };
  let sent: Sent[];

  beforeEach(async () => {
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: null,
    });
    setServerBase('http://club.test');
    saveSession('tok-7', member, false);
    sent = [];
    vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
      const headers = new Headers(init.headers);
      const body =
        init.body instanceof FormData
          ? await partsOf(init.body)
          : typeof init.body === 'string'
            ? JSON.parse(init.body)
            : init.body;
      sent.push({
        method: init.method ?? 'GET',
        path: url.replace('http://club.test', ''),
        contentType: headers.get('content-type'),
        authorization: headers.get('authorization'),
        body,
      });
      return new Response('{}', { status: 200, headers: { 'Content-Type': 'application/json' } });
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  const json = 'application/json';
  const logo = file('png', 'logo.png');
  const rule = {
    category: ' 学业学术 ',
    name: ' 国家级一等奖 ',
    detail: ' \u3000',
    points: 12.5,
    note: '',
  };
  const trimmedRule = { category: '学业学术', name: '国家级一等奖' };
  const emptyDraft = {
    track: '',
    tech_category: '',
    award_level: '',
    intro: '',
    tags: [],
    granules: [],
  };

  // ["METHOD path", call, body sent, Content-Type set by the client]
  it.each<[string, () => Promise<unknown>, unknown?, (string | null)?]>([
    ['GET /api/me', () => ServerApi.fetchMe()],
    ['GET /api/settings', () => ServerApi.fetchSettings()],
    [
      'PUT /api/settings',
      () =>
        ServerApi.saveSettings({
          club_name: '齿轮社',
          theme_color: '#1A73E8',
          welcome_text: ' 欢迎 ',
        }),
      { club_name: '齿轮社', theme_color: '#1A73E8', welcome_text: ' 欢迎 ' },
    ],
    [
      'POST /api/settings/logo',
      () => ServerApi.uploadLogo(logo),
      [['file', { fileName: 'logo.png', text: 'png' }]],
      null,
    ],
    ['DELETE /api/settings/logo', () => ServerApi.deleteLogo()],
    ['GET /api/messages', () => ServerApi.listInbox()],
    ['POST /api/messages/5/read', () => ServerApi.markMessageRead(5)],
    [
      'POST /api/messages',
      () => ServerApi.sendMessage(null, ' 停电通知 ', '\n周五停电\u3000'),
      { recipient_id: null, title: '停电通知', body: '周五停电' },
    ],
    [
      'POST /api/messages',
      () => ServerApi.sendMessage(3, '通知', '内容'),
      { recipient_id: 3, title: '通知', body: '内容' },
    ],
    ['GET /api/messages/recipients', () => ServerApi.listRecipients()],
    ['GET /api/messages/sent', () => ServerApi.listSentMessages()],
    [
      'POST /api/ai/chat',
      () => ServerApi.askAssistant(' 怎么调 PID？\n'),
      { message: '怎么调 PID？' },
    ],
    ['GET /api/projects', () => ServerApi.listProjects({})],
    [
      'GET /api/projects?page=1&page_size=8',
      () => ServerApi.listProjects({ page: 1, page_size: 8 }),
    ],
    ['GET /api/projects/3', () => ServerApi.getProject(3)],
    ['GET /api/projects/3/granules', () => ServerApi.getGranules(3)],
    ['GET /api/projects/3/related', () => ServerApi.getRelated(3)],
    [
      'POST /api/projects/3/unlock',
      () => ServerApi.requestUnlock(3, ' 备赛参考 '),
      { reason: '备赛参考' },
    ],
    [
      'POST /api/projects',
      () => ServerApi.createProject({ ...emptyDraft, title: 'T', year: '2024' }),
      [
        ['title', 'T'],
        ['year', '2024'],
      ],
      null,
    ],
    ['GET /api/projects/mine', () => ServerApi.listMyProjects()],
    ['GET /api/projects?status=pending&page_size=50', () => ServerApi.listPendingProjects()],
    [
      'POST /api/projects/4/review',
      () => ServerApi.reviewProject(4, 'approve', '无关'),
      { status: 'approve', reason: '' },
    ],
    [
      'POST /api/projects/4/review',
      () => ServerApi.reviewProject(4, 'reject', ' 资料不全 '),
      { status: 'reject', reason: '资料不全' },
    ],
    ['GET /api/unlock-requests', () => ServerApi.listUnlockRequests()],
    ['GET /api/unlock-requests?status=pending', () => ServerApi.listUnlockRequests('pending')],
    [
      'POST /api/unlock-requests/9/review',
      () => ServerApi.reviewUnlockRequest(9, 'reject', '\u3000理由不足 '),
      { status: 'reject', reason: '理由不足' },
    ],
    [
      'POST /api/unlock-requests/9/review',
      () => ServerApi.reviewUnlockRequest(9, 'approve'),
      { status: 'approve', reason: '' },
    ],
    ['GET /api/granules/12/file', () => ServerApi.downloadGranuleFile(12), undefined, null],
    ['GET /api/download-logs?page=2', () => ServerApi.listDownloadLogs(2)],
    ['GET /api/zongce/rules', () => ServerApi.listRules()],
    ['POST /api/zongce/rules', () => ServerApi.createRule(rule), { ...trimmedRule, points: 12.5 }],
    [
      'POST /api/zongce/rules',
      () => ServerApi.createRule({ ...rule, detail: ' 以证书为准 ', note: '附证书' }),
      { ...trimmedRule, detail: '以证书为准', points: 12.5, note: '附证书' },
    ],
    [
      'PUT /api/zongce/rules/3',
      () => ServerApi.updateRule(3, rule),
      { ...trimmedRule, detail: null, points: 12.5, note: null },
    ],
    [
      'PUT /api/zongce/rules/3',
      () => ServerApi.updateRule(3, { is_active: true }),
      { is_active: true },
    ],
    ['DELETE /api/zongce/rules/3', () => ServerApi.deactivateRule(3)],
    [
      'POST /api/zongce/submissions',
      () => ServerApi.submitClaim({ rule_id: 3, description: '', points_claimed: null, files: [] }),
      [['rule_id', '3']],
      null,
    ],
    ['GET /api/zongce/submissions/mine', () => ServerApi.listMyClaims()],
    ['GET /api/zongce/submissions?page=1', () => ServerApi.listClaims()],
    ['GET /api/zongce/submissions?status=pending&page=2', () => ServerApi.listClaims('pending', 2)],
    [
      'POST /api/zongce/submissions/5/review',
      () => ServerApi.reviewClaim(5, 'reject', ' ', 3),
      { status: 'reject', comment: null, points_awarded: null },
    ],
    [
      'POST /api/zongce/submissions/5/review',
      () => ServerApi.reviewClaim(5, 'approve', ' 材料齐全 ', 2.5),
      { status: 'approve', comment: '材料齐全', points_awarded: 2.5 },
    ],
    [
      'POST /api/zongce/submissions/5/review',
      () => ServerApi.reviewClaim(5, 'approve', '', null),
      { status: 'approve', comment: null, points_awarded: null },
    ],
    [
      'GET /api/zongce/submissions/5/files/6',
      () => ServerApi.fetchClaimFile(5, 6),
      undefined,
      null,
    ],
    ['GET /api/zongce/counselors', () => ServerApi.listCounselors()],
    [
      'POST /api/zongce/counselors',
      () => ServerApi.setCounselor(7, true),
      { user_id: 7, is_counselor: true },
    ],
  ])('%#: sends %s with the token', async (route, call, body, contentType = json) => {
    await call();
    const [method, path] = route.split(' ');
    expect(sent).toEqual([{ method, path, contentType, authorization: 'Bearer tok-7', body }]);
  });

  it('takes a 2xx with an empty body as success where the answer is not read, not where it is', async () => {
    vi.stubGlobal('fetch', async () => new Response('', { status: 200 }));
    await expect(ServerApi.markMessageRead(5)).resolves.toBeUndefined();
    await expect(
      ServerApi.register({ username: 'a', password: 'b', studentId: '', inviteCode: 'c' }),
    ).resolves.toBeUndefined();
    await expect(ServerApi.fetchMe()).rejects.toBeInstanceOf(SyntaxError);
    vi.stubGlobal('fetch', async () => new Response('{"detail":"已读失败"}', { status: 404 }));
    await expect(ServerApi.markMessageRead(5)).rejects.toMatchObject({
      status: 404,
      message: '已读失败',
    });
  });

  it.each<[string, () => Promise<unknown>, unknown]>([
    [
      '/api/auth/login',
      () => ServerApi.login(' 林舟\u3000', ' pass word '),
      { username: '林舟', password: ' pass word ' },
    ],
    [
      '/api/auth/register',
      () =>
        ServerApi.register({
          username: ' 新人 ',
          password: ' p ',
          studentId: ' \n',
          inviteCode: ' GEAR-2024 ',
        }),
      { username: '新人', password: ' p ', student_id: '', invite_code: 'GEAR-2024' },
    ],
  ])('sends %s without the token', async (path, call, body) => {
    await call();
    expect(sent).toEqual([{ method: 'POST', path, contentType: json, authorization: null, body }]);
  });
});
