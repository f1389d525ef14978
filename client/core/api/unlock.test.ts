// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { listUnlockRequests, requestUnlock, reviewUnlockRequest } from './unlock';

describe('unlock calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['POST /api/projects/3/unlock', () => requestUnlock(3, ' 备赛参考 '), { reason: '备赛参考' }],
    ['GET /api/unlock-requests', () => listUnlockRequests()],
    ['GET /api/unlock-requests?status=pending', () => listUnlockRequests('pending')],
    [
      'POST /api/unlock-requests/9/review',
      () => reviewUnlockRequest(9, 'reject', '\u3000理由不足 '),
      { status: 'reject', reason: '理由不足' },
    ],
    [
      'POST /api/unlock-requests/9/review',
      () => reviewUnlockRequest(9, 'approve'),
      { status: 'approve', reason: '' },
    ],
  ]);
});
