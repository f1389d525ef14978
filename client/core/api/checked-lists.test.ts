// @vitest-environment node
import { initSessionStore, saveSession, setServerBase } from '../session';
import { MemoryStorage } from '../testing/memory-storage';
import { listCounselors } from './counselors';
import { listDownloadLogs } from './downloads';
import { listRecipients, listSentMessages } from './messages';
import { listMyProjects, listPendingProjects } from './projects';
import { listUnlockRequests } from './unlock';

const request = { id: 1, project_id: 2, status: 'pending', created_at: 't' };
const work = { id: 1, title: '小车', status: 'pending', created_at: 't' };
const member = { id: 1, username: 'lin', student_id: null, is_admin: false, is_counselor: false };
const logEntry = { id: 1, created_at: 't' };
const notice = { id: 1, title: '通知', body: '正文', created_at: 't' };

// Every list call checks its answer's shape, so no view needs to.
const CALLS: [string, () => Promise<unknown>, unknown][] = [
  ['listUnlockRequests', () => listUnlockRequests(), [request]],
  ['listUnlockRequests pending', () => listUnlockRequests('pending'), [request]],
  ['listMyProjects', () => listMyProjects(), { items: [work], total: 1 }],
  ['listPendingProjects', () => listPendingProjects(), { items: [work], total: 1 }],
  ['listDownloadLogs', () => listDownloadLogs(1), { items: [logEntry], total: 1 }],
  ['listRecipients', () => listRecipients(), [member]],
  ['listSentMessages', () => listSentMessages(), [notice]],
  ['listCounselors', () => listCounselors(), [member]],
];

describe('list calls answer checked records', () => {
  let answer: unknown;
  beforeEach(async () => {
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: null,
    });
    setServerBase('http://club.test');
    saveSession('tok', member, false);
    vi.stubGlobal('fetch', async () =>
      Response.json(answer, { status: 200, headers: { 'Content-Type': 'application/json' } }),
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each(CALLS)('%s answers a record of the right shape', async (_name, call, good) => {
    answer = good;
    await expect(call()).resolves.toEqual(good);
  });

  it.each(CALLS)('%s fails on a record of another shape', async (_name, call, good) => {
    answer = Array.isArray(good) ? [{ id: 'one' }] : { items: [{ id: 'one' }], total: 1 };
    await expect(call()).rejects.toThrow(TypeError);
  });
});
