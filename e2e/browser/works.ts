import { ADMIN, type DemoAccount, serverCall, tokenOf } from './fixtures';

export interface Work {
  id: number;
  title: string;
  year: number | null;
  tags: { name: string }[];
}

export interface Granule {
  id: number;
  kind: string;
  title: string;
  file_name: string | null;
}

/** A work the member has not asked to unlock, with an attachment whose name `fileName` accepts. */
export async function lockedWorkWithFile(
  token: string,
  fileName: RegExp = /./,
): Promise<{ work: Work; granule: Granule }> {
  const { items } = await serverCall<{ items: Work[] }>('/api/projects?page=1&page_size=50', {
    token,
  });
  for (const work of items) {
    const set = await serverCall<{
      unlocked?: boolean;
      unlock_status?: string | null;
      items: Granule[];
    }>(`/api/projects/${work.id}/granules`, { token });
    if (set.unlocked || (set.unlock_status ?? 'none') !== 'none') continue;
    const granule = set.items.find((g) => g.file_name && fileName.test(g.file_name));
    if (granule) return { work, granule };
  }
  throw new Error(`the demo library has no locked work with an attachment matching ${fileName}`);
}

/** The member's pending unlock request for the work, approved by an administrator. */
export async function approveUnlock(work: Work, member: DemoAccount): Promise<void> {
  const adminToken = await tokenOf(ADMIN);
  const queue = await serverCall<{ id: number; project_id: number; requester_username: string }[]>(
    '/api/unlock-requests?status=pending',
    { token: adminToken },
  );
  const mine = queue.filter(
    (r) => r.project_id === work.id && r.requester_username === member.username,
  );
  if (mine.length !== 1) throw new Error(`expected one pending request, found ${mine.length}`);
  await serverCall(`/api/unlock-requests/${mine[0].id}/review`, {
    token: adminToken,
    json: { status: 'approve', reason: '' },
  });
}

/** A work with an attachment that the member may download: asked for and approved. */
export async function unlockedWorkWithFile(
  member: DemoAccount,
  fileName?: RegExp,
): Promise<{ work: Work; granule: Granule }> {
  const token = await tokenOf(member);
  const found = await lockedWorkWithFile(token, fileName);
  await serverCall(`/api/projects/${found.work.id}/unlock`, {
    token,
    json: { reason: '备赛参考' },
  });
  await approveUnlock(found.work, member);
  return found;
}
