// @vitest-environment node
import { useSentRequests } from '../testing/sent-requests';
import { fetchMe, login, register } from './accounts';

describe('account calls', () => {
  const sent = useSentRequests();

  // The answer `{}` is no valid record for the calls that check their answers' shape; what was
  // sent is what these check.
  it('reads the user record with the token', async () => {
    await fetchMe().catch(() => undefined);
    expect(sent).toEqual([
      {
        method: 'GET',
        path: '/api/me',
        contentType: 'application/json',
        authorization: 'Bearer tok-7',
        body: undefined,
      },
    ]);
  });

  it.each<[string, () => Promise<unknown>, unknown]>([
    [
      '/api/auth/login',
      () => login(' 林舟\u3000', ' pass word '),
      { username: '林舟', password: ' pass word ' },
    ],
    [
      '/api/auth/register',
      () =>
        register({
          username: ' 新人 ',
          password: ' p ',
          studentId: ' \n',
          inviteCode: ' GEAR-2024 ',
        }),
      { username: '新人', password: ' p ', student_id: '', invite_code: 'GEAR-2024' },
    ],
  ])('sends %s without the token', async (path, call, body) => {
    await call().catch(() => undefined);
    expect(sent).toEqual([
      { method: 'POST', path, contentType: 'application/json', authorization: null, body },
    ]);
  });
});
