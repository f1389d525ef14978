import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { saveSession } from '../../core/session';
import { useFakeServer } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';
import { ErrorBoundary } from '../common/ErrorBoundary';
import { AppRoot } from './AppRoot';
import { loadHomeShell } from './homeShellLoader';

vi.mock('./homeShellLoader', () => ({ loadHomeShell: vi.fn() }));

const server = useFakeServer();
useEmptyStorage();

it('a home frame that fails to load shows the red bar, and "重试" loads it again', async () => {
  const { HomeShell } = await vi.importActual<typeof import('./HomeShell')>('./HomeShell');
  vi.mocked(loadHomeShell)
    .mockRejectedValueOnce(new TypeError('Importing a module script failed.'))
    .mockResolvedValue(HomeShell);
  saveSession('t1', aUser({ username: 'stored' }), true);
  server.on('GET /api/me', { body: aUser({ username: 'stored' }) });
  server.on('GET /api/messages', { body: { unread: 0, items: [] } });
  render(
    <ErrorBoundary>
      <AppRoot />
    </ErrorBoundary>,
  );

  expect(await screen.findByRole('alert')).toHaveTextContent('页面出错了，请稍后重试');
  expect(screen.queryByRole('status', { name: '加载中' })).toBeNull();
  await userEvent.setup().click(screen.getByRole('button', { name: '重试' }));

  expect(await screen.findByRole('tablist', { name: '主导航' })).toBeInTheDocument();
  expect(loadHomeShell).toHaveBeenCalledTimes(2);
});
