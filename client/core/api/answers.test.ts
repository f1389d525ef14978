// @vitest-environment node
import { ApiError } from '../api-client';
import { useSentRequests } from '../testing/sent-requests';
import { fetchMe, register } from './accounts';
import { markMessageRead } from './messages';

describe('answers', () => {
  useSentRequests();

  it.each([
    ['an empty 200', () => new Response('', { status: 200 })],
    ['a 200 that is not JSON', () => new Response('OK', { status: 200 })],
    ['a 204', () => new Response(null, { status: 204 })],
  ])('takes %s as success where the answer is not read, not where it is', async (_, answer) => {
    vi.stubGlobal('fetch', async () => answer());
    await expect(markMessageRead(5)).resolves.toBeUndefined();
    await expect(
      register({ username: 'a', password: 'b', studentId: '', inviteCode: 'c' }),
    ).resolves.toBeUndefined();
    const failure = await fetchMe().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ApiError);
  });

  it('reports an error status even where the answer is not read', async () => {
    vi.stubGlobal('fetch', async () => new Response('{"detail":"已读失败"}', { status: 404 }));
    await expect(markMessageRead(5)).rejects.toMatchObject({ status: 404, message: '已读失败' });
  });
});
