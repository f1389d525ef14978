// @vitest-environment node
import type { ClaimDraft } from '../records';
import {
  aFile,
  itSendsWithTheToken,
  partsOf,
  useSentRequests,
  type Part,
} from '../testing/sent-requests';
import {
  claimDraftForm,
  claimsQueryString,
  fetchClaimFile,
  listClaims,
  listMyClaims,
  reviewClaim,
  submitClaim,
} from './evaluation-claims';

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
      { rule_id: 4, description: '', points_claimed: 1e-7, files: [] },
      [
        ['rule_id', '4'],
        ['points_claimed', '0.0000001'],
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
      files: [aFile('a', '证书.png'), aFile('b', 'photo 2.jpg'), aFile('c', '证书.png')],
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

describe('evaluation claim calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    [
      'POST /api/zongce/submissions',
      () => submitClaim({ rule_id: 3, description: '', points_claimed: null, files: [] }),
      [['rule_id', '3']],
      null,
    ],
    ['GET /api/zongce/submissions/mine', () => listMyClaims()],
    ['GET /api/zongce/submissions?page=1', () => listClaims()],
    ['GET /api/zongce/submissions?status=pending&page=2', () => listClaims('pending', 2)],
    [
      'POST /api/zongce/submissions/5/review',
      () => reviewClaim(5, 'reject', ' ', 3),
      { status: 'reject', comment: null, points_awarded: null },
    ],
    [
      'POST /api/zongce/submissions/5/review',
      () => reviewClaim(5, 'approve', ' 材料齐全 ', 2.5),
      { status: 'approve', comment: '材料齐全', points_awarded: 2.5 },
    ],
    [
      'POST /api/zongce/submissions/5/review',
      () => reviewClaim(5, 'approve', '', null),
      { status: 'approve', comment: null, points_awarded: null },
    ],
    ['GET /api/zongce/submissions/5/files/6', () => fetchClaimFile(5, 6), undefined, null],
  ]);
});
