import type { EvaluationRule, EvaluationSubmission, PagedList } from '../core/records';

/** Record builders and local-address bookkeeping for the evaluation tests. */

export function aRule(overrides: Partial<EvaluationRule> = {}): EvaluationRule {
  return {
    id: 1,
    category: '学业学术',
    name: '国家级一等奖',
    detail: '国家级赛事一等奖',
    note: '需上传获奖证书',
    points: 8,
    is_active: true,
    ...overrides,
  };
}

export function aClaim(overrides: Partial<EvaluationSubmission> = {}): EvaluationSubmission {
  return {
    id: 1,
    user_id: 3,
    requester_username: 'chenhao',
    requester_student_id: '2022110301',
    category: '学业学术',
    item_name: '国家级一等奖',
    status: 'pending',
    points_claimed: 8,
    points_awarded: null,
    description: null,
    review_comment: null,
    created_at: '2026-09-20T10:00:00',
    reviewed_at: null,
    files: [],
    ...overrides,
  };
}

/** A page of claims numbered from `firstId`, named "条目 {id}". */
export function aClaimPage(
  count: number,
  total: number,
  firstId = 1,
): PagedList<EvaluationSubmission> {
  const items = Array.from({ length: count }, (_, index) =>
    aClaim({ id: firstId + index, item_name: `条目 ${firstId + index}` }),
  );
  return { items, total };
}

/** Replaces `URL.createObjectURL` and `revokeObjectURL` and counts what was made and released. */
export function useObjectUrls(): { created: string[]; revoked: string[]; live: () => string[] } {
  const created: string[] = [];
  const revoked: string[] = [];
  beforeEach(() => {
    created.length = 0;
    revoked.length = 0;
    let counter = 0;
    vi.stubGlobal(
      'URL',
      class extends URL {
        static override createObjectURL(): string {
          const address = `blob:test/${++counter}`;
          created.push(address);
          return address;
        }
        static override revokeObjectURL(address: string): void {
          revoked.push(address);
        }
      },
    );
  });
  afterEach(() => vi.unstubAllGlobals());
  return { created, revoked, live: () => created.filter((address) => !revoked.includes(address)) };
}

/** A file of the given name whose size reads as `size` bytes without holding them. */
export function aFile(name: string, size = 1024): File {
  const file = new File(['x'], name, { type: 'image/png' });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}
