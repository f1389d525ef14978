import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import {
  ADMIN,
  MEMBER,
  expect,
  injectFault,
  openWork,
  requestsTo,
  serverCall,
  serverUrl,
  signIn,
  test,
  tokenOf,
} from './fixtures';
import { GRANULE_LABELS } from '../../devserver/lib/store/kinds.js';
import { approveUnlock, lockedWorkWithFile, unlockedWorkWithFile, type Work } from './works';

const PAGE_SIZE = 8;

// The server stamps text files it knows the comment syntax of.
const MARKED_FILE = /\.(md|txt|py|c|csv|yaml)$/i;
const WATERMARK = (user: string) =>
  new RegExp(
    `【水印】本文件由 ${user} 于 \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}（北京时间）下载，仅限社团内部学习交流，请勿外传`,
  );
const withoutWatermark = (text: string) => text.replace(/^.*【水印】.*$/m, '');

/** Checks that the library shows exactly the server's answer for this query and page. */
async function expectLibraryPage(
  page: Page,
  token: string,
  query: Record<string, string>,
  pageNumber: number,
): Promise<Work[]> {
  const params = new URLSearchParams({
    ...query,
    page: String(pageNumber),
    page_size: String(PAGE_SIZE),
  });
  const answer = await serverCall<{ items: Work[]; total: number }>(`/api/projects?${params}`, {
    token,
  });
  expect(answer.items.length, `the demo library holds works for ${params}`).toBeGreaterThan(0);
  const pages = Math.max(1, Math.ceil(answer.total / PAGE_SIZE));
  await expect(page.locator('.card-title')).toHaveText(answer.items.map((work) => work.title));
  await expect(page.getByText(/^第 \d+ \/ \d+ 页/)).toHaveText(
    `第 ${pageNumber} / ${pages} 页 · 共 ${answer.total} 个作品`,
  );
  return answer.items;
}

const chipGroup = (page: Page, caption: string) => page.getByRole('group', { name: caption });

test('search, chips and paging show the works the server holds for each query', async ({
  page,
}) => {
  const token = await tokenOf(MEMBER);
  await signIn(page, MEMBER);
  const search = page.getByRole('textbox', { name: '全局关键词搜索' });

  await expectLibraryPage(page, token, {}, 1);
  await page.getByRole('button', { name: '下一页' }).click();
  await expectLibraryPage(page, token, {}, 2);

  const trackChip = chipGroup(page, '赛道').getByRole('button').first();
  const track = (await trackChip.textContent()) ?? '';
  await trackChip.click();
  await expect(trackChip).toHaveAttribute('aria-pressed', 'true');
  const byTrack = await expectLibraryPage(page, token, { track }, 1);

  // Two chips of one group: either value matches.
  const years = [...new Set(byTrack.map((work) => String(work.year)))].slice(0, 2);
  expect(years).toHaveLength(2);
  for (const year of years) {
    await chipGroup(page, '年份').getByRole('button', { name: year, exact: true }).click();
  }
  const year = years.join(',');
  const byTrackAndYears = await expectLibraryPage(page, token, { track, year }, 1);

  const word = byTrackAndYears[0].tags[0].name;
  await search.fill(word);
  await expectLibraryPage(page, token, { q: word, track, year }, 1);

  await search.fill('没有这样的作品');
  await expect(page.getByText('换个筛法试试', { exact: true })).toBeVisible();
  await expect(page.getByText('当前条件下没有作品，清掉条件或许有惊喜')).toBeVisible();
  await page.getByRole('button', { name: '清除筛选与搜索' }).click();
  await expect(search).toHaveValue('');
  await expect(trackChip).toHaveAttribute('aria-pressed', 'false');
  await expectLibraryPage(page, token, {}, 1);
});

async function fileAsServed(token: string, granuleId: number): Promise<string> {
  const response = await fetch(`${serverUrl()}/api/granules/${granuleId}/file`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(response.status).toBe(200);
  return response.text();
}

test('a member asks to unlock a work, an administrator approves, the member downloads the marked file', async ({
  page,
}, testInfo) => {
  const memberToken = await tokenOf(MEMBER);
  const { work, granule } = await lockedWorkWithFile(memberToken, MARKED_FILE);
  const fileName = granule.file_name ?? '';
  await signIn(page, MEMBER);
  await openWork(page, work.title);

  const unlockBar = page.getByRole('status').filter({ hasText: '未申请 · 以下内容模糊预览' });
  await expect(unlockBar).toBeVisible();
  await unlockBar.getByRole('button', { name: '申请解锁' }).click();
  const dialog = page.getByRole('dialog', { name: '申请解锁' });
  await expect(dialog.getByRole('heading')).toHaveText(`申请解锁「${work.title}」`);
  await dialog.getByRole('textbox').fill('  备赛参考：想看这部分的实现细节  ');
  await dialog.getByRole('button', { name: '提交申请' }).click();

  await expect(
    page.getByRole('status').filter({ hasText: '解锁申请已提交，等待管理员审批' }),
  ).toBeVisible();
  await expect(
    page.getByRole('status').filter({ hasText: '审批中 · 管理员审核后可查看与下载' }),
  ).toBeVisible();
  await expect(page.getByRole('button', { name: '审批中' })).toBeDisabled();
  const [sent] = await requestsTo(`/api/projects/${work.id}/unlock`);
  expect(JSON.parse(sent.body.text ?? '')).toEqual({ reason: '备赛参考：想看这部分的实现细节' });

  const adminToken = await tokenOf(ADMIN);
  const queue = await serverCall<{ project_id: number; requester_username: string }[]>(
    '/api/unlock-requests?status=pending',
    { token: adminToken },
  );
  expect(
    queue.filter((r) => r.project_id === work.id && r.requester_username === MEMBER.username),
  ).toHaveLength(1);
  await approveUnlock(work, MEMBER);

  await page.reload();
  await openWork(page, work.title);
  const me = await serverCall<{ student_id: string | null }>('/api/me', { token: memberToken });
  await expect(
    page.getByRole('status').filter({ hasText: `已解锁 · 解锁至：${me.student_id || '当前账号'}` }),
  ).toBeVisible();
  await page.getByRole('tab', { name: new RegExp(`^${GRANULE_LABELS[granule.kind]}`) }).click();
  const fileRow = page.locator('.granule-file').filter({ hasText: fileName });
  const downloadStarted = page.waitForEvent('download');
  await fileRow.getByRole('button', { name: '下载（含水印）' }).click();
  const download = await downloadStarted;

  expect(download.suggestedFilename()).toBe(fileName);
  await expect(
    page.getByRole('status').filter({ hasText: `已开始下载：${fileName}` }),
  ).toBeVisible();
  const savedPath = testInfo.outputPath(download.suggestedFilename());
  await download.saveAs(savedPath);
  const saved = await readFile(savedPath, 'utf8');
  expect(saved).toMatch(WATERMARK(MEMBER.username));
  expect(withoutWatermark(saved)).toBe(
    withoutWatermark(await fileAsServed(memberToken, granule.id)),
  );
});

test('"取消下载" ends a running download: nothing is downloaded and the buttons come back', async ({
  page,
}) => {
  const { work, granule } = await unlockedWorkWithFile(MEMBER);
  await signIn(page, MEMBER);
  await openWork(page, work.title);
  await page.getByRole('tab', { name: new RegExp(`^${GRANULE_LABELS[granule.kind]}`) }).click();
  // The file's body arrives one byte every second: the download runs until it is cancelled.
  await injectFault({ path: `/api/granules/${granule.id}/file`, dripMs: 1000 });
  const downloads: unknown[] = [];
  page.on('download', (download) => downloads.push(download));

  const fileRow = page.locator('.granule-file').filter({ hasText: granule.file_name ?? '' });
  await fileRow.getByRole('button', { name: '下载（含水印）' }).click();
  await expect(fileRow.getByRole('button', { name: '下载中…' })).toBeDisabled();
  await fileRow.getByRole('button', { name: '取消下载' }).click();

  await expect(fileRow.getByRole('button', { name: '下载（含水印）' })).toBeEnabled();
  await expect(fileRow.getByRole('button', { name: '取消下载' })).toHaveCount(0);
  await expect(page.locator('.toast')).toHaveCount(0);
  expect(downloads).toEqual([]);
});
