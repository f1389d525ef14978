import { render, screen, waitFor } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { useFakeServer } from '../../test-support/fakeServer';
import { aUser } from '../../test-support/records';
import { useEmptyStorage } from '../../test-support/storage';
import { entryMarkup } from '../app/entryMarkup';
import { keepEntryCardInput } from './entryCard';
import { LoginView } from './LoginView';

const server = useFakeServer();
useEmptyStorage();

// The entry document's root as the build writes it, with the start spinner already dropped.
function paintEntryCard(): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = entryMarkup();
  root.querySelector('[data-entry-part="spinner"]')?.remove();
  document.body.append(root);
  return root;
}

it('the card drawn over the entry card reuses its fields, with what was typed, the choice and the focus', async () => {
  const root = paintEntryCard();
  const user = userEvent.setup();
  const painted = root.querySelector<HTMLInputElement>('input[name="password"]')!;
  await user.type(root.querySelector<HTMLInputElement>('input[name="username"]')!, 'lin');
  await user.click(root.querySelector<HTMLInputElement>('input[name="remember"]')!);
  await user.type(painted, 'pa');

  keepEntryCardInput(root);
  const { unmount } = render(<LoginView settings={null} onAuthed={() => {}} />, {
    container: root,
  });

  const password = screen.getByLabelText('密码');
  expect(password).toBe(painted);
  expect(password).toHaveFocus();
  expect(screen.getByLabelText('用户名')).toHaveValue('lin');
  expect(screen.getByRole('checkbox', { name: '记住登录态' })).not.toBeChecked();
  await user.type(password, 'ss');
  expect(password).toHaveValue('pass');
  expect(root.querySelector('[data-entry-part]')).toBeNull();

  // A later card, e.g. after signing out, starts afresh.
  unmount();
  render(<LoginView settings={null} onAuthed={() => {}} />);
  expect(screen.getByLabelText('用户名')).toHaveValue('');
  expect(screen.getByLabelText('用户名')).toHaveFocus();
  expect(screen.getByRole('checkbox', { name: '记住登录态' })).toBeChecked();
});

it.each([
  [
    '注册',
    () =>
      expect(screen.getByRole('tab', { name: '注册' })).toHaveAttribute('aria-selected', 'true'),
  ],
  [
    '服务器设置',
    () =>
      expect(screen.getByRole('button', { name: '服务器设置' })).toHaveAttribute(
        'aria-expanded',
        'true',
      ),
  ],
])('a click on "%s" before the views took over is carried out by them', async (name, shown) => {
  const root = paintEntryCard();
  const button = Array.from(root.querySelectorAll('button')).find(
    (candidate) => candidate.textContent?.trim() === name,
  )!;
  button.setAttribute('data-entry-clicked', '');

  keepEntryCardInput(root);
  render(<LoginView settings={null} onAuthed={() => {}} />, { container: root });

  await waitFor(shown);
  expect(root.querySelector('[data-entry-clicked]')).toBeNull();
});

it('draws a card of its own where the entry document shows none', () => {
  const root = document.createElement('div');
  document.body.append(root);
  keepEntryCardInput(root);
  render(<LoginView settings={null} onAuthed={() => {}} />, { container: root });
  expect(screen.getByLabelText('用户名')).toHaveValue('');
  expect(screen.getByLabelText('用户名')).toHaveFocus();
});

it('a card sent before the script ran is sent by the card drawn over it, with what was typed', async () => {
  const me = aUser();
  server.on('POST /api/auth/login', { body: { token: 'tok', user: me } });
  const root = paintEntryCard();
  const user = userEvent.setup();
  await user.type(root.querySelector<HTMLInputElement>('input[name="username"]')!, 'lin');
  await user.type(root.querySelector<HTMLInputElement>('input[name="password"]')!, 'secret');
  root.querySelector('form')!.setAttribute('data-entry-sent', '');

  keepEntryCardInput(root);
  const onAuthed = vi.fn();
  render(<LoginView settings={null} onAuthed={onAuthed} />, { container: root });

  await waitFor(() => expect(onAuthed).toHaveBeenCalledWith(me));
  expect(server.requestsTo('POST /api/auth/login').map((request) => request.body)).toEqual([
    { username: 'lin', password: 'secret' },
  ]);
});
