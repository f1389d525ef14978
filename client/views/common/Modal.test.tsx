import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { useState } from 'preact/hooks';
import { Modal } from './Modal';

/** A page with controls behind the dialog, and the button that opens it. */
function Page({ onMaskClick }: { onMaskClick?: boolean }) {
  const [open, setOpen] = useState(false);
  const [cancelled, setCancelled] = useState(0);
  const close = () => {
    setOpen(false);
    setCancelled((count) => count + 1);
  };
  return (
    <>
      <button>behind</button>
      <button onClick={() => setOpen(true)}>open</button>
      <span>{`cancelled ${cancelled}`}</span>
      {open && (
        <Modal
          title="申请解锁「作品」"
          label="申请解锁"
          onCancel={close}
          onMaskClick={onMaskClick ? close : undefined}
        >
          <textarea aria-label="理由" />
          <button disabled>disabled</button>
          <button onClick={close}>取消</button>
          <button>提交申请</button>
        </Modal>
      )}
    </>
  );
}

async function openDialog(props: { onMaskClick?: boolean } = {}) {
  const user = userEvent.setup();
  render(<Page {...props} />);
  await user.click(screen.getByRole('button', { name: 'open' }));
  return user;
}

describe('Modal', () => {
  it('is a modal dialog named by its label, with its title as heading, focused on its first control', async () => {
    await openDialog();
    const dialog = screen.getByRole('dialog', { name: '申请解锁' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    expect(screen.getByRole('heading', { name: '申请解锁「作品」' })).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: '理由' })).toHaveFocus();
  });

  it('keeps Tab and Shift+Tab inside, skipping disabled controls', async () => {
    const user = await openDialog();
    const field = screen.getByRole('textbox', { name: '理由' });
    const submit = screen.getByRole('button', { name: '提交申请' });

    await user.tab();
    expect(screen.getByRole('button', { name: '取消' })).toHaveFocus();
    await user.tab();
    expect(submit).toHaveFocus();
    await user.tab();
    expect(field).toHaveFocus();
    await user.tab({ shift: true });
    expect(submit).toHaveFocus();
  });

  it.each([
    { how: 'Escape', act: (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}') },
    {
      how: '取消',
      act: (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole('button', { name: '取消' })),
    },
  ])('$how closes it once and gives focus back to the opener', async ({ act }) => {
    const user = await openDialog();
    await act(user);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('cancelled 1')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'open' })).toHaveFocus();
  });

  it.each([
    { onMaskClick: false, closes: false },
    { onMaskClick: true, closes: true },
  ])('a click on the mask closes it: $closes', async ({ onMaskClick, closes }) => {
    const user = await openDialog({ onMaskClick });
    await user.click(screen.getByRole('dialog').parentElement!);
    expect(screen.queryByRole('dialog') === null).toBe(closes);
  });

  it.each([
    { onMaskClick: false, closes: false },
    { onMaskClick: true, closes: true },
  ])(
    'a click on the dialog beside its controls counts as the mask: $closes',
    async ({ onMaskClick, closes }) => {
      const user = await openDialog({ onMaskClick });
      await user.click(screen.getByRole('textbox', { name: '理由' }));
      expect(screen.getByRole('dialog')).toBeInTheDocument();
      await user.click(screen.getByRole('dialog'));
      expect(screen.queryByRole('dialog') === null).toBe(closes);
    },
  );

  it('brings focus that lands behind it back inside', async () => {
    await openDialog();
    screen.getByRole('button', { name: 'behind' }).focus();
    expect(screen.getByRole('textbox', { name: '理由' })).toHaveFocus();
  });
});
