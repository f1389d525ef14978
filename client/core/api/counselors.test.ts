// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { listCounselors, setCounselor } from './counselors';

describe('counsellor calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/zongce/counselors', () => listCounselors()],
    [
      'POST /api/zongce/counselors',
      () => setCounselor(7, true),
      { user_id: 7, is_counselor: true },
    ],
  ]);
});
