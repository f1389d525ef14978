import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { DialogActions } from './DialogActions';
import { Field } from './Field';

describe('Field', () => {
  it('names the control it is given the id for, with the required sign hidden from the name', () => {
    render(
      <Field
        label="邀请码"
        required
        control={(id) => (
          <div>
            <input id={id} />
            <input aria-label="取色器" />
          </div>
        )}
      />,
    );
    const field = screen.getByRole('textbox', { name: '邀请码' });
    expect(screen.getByText('邀请码')).toHaveClass('field-label');
    expect(screen.getByText('*')).toHaveClass('required-mark');
    expect(screen.getAllByRole('textbox')[0]).toBe(field);
  });

  it('takes a dialog hint as its label', () => {
    render(
      <Field label="请填写意见：" labelClass="modal-hint" control={(id) => <textarea id={id} />} />,
    );
    expect(screen.getByRole('textbox', { name: '请填写意见：' })).toBeInTheDocument();
    expect(screen.getByText('请填写意见：')).toHaveClass('modal-hint');
  });
});

describe('DialogActions', () => {
  it('confirms by click, or submits the form when it has no handler of its own', async () => {
    const onConfirm = vi.fn();
    const onSubmit = vi.fn((event: Event) => event.preventDefault());
    const onCancel = vi.fn();
    render(
      <>
        <DialogActions
          onCancel={onCancel}
          confirm="保存"
          confirmDisabled={false}
          onConfirm={onConfirm}
        />
        <form onSubmit={onSubmit}>
          <DialogActions onCancel={onCancel} confirm="提交申请" confirmDisabled={false} />
        </form>
      </>,
    );
    await userEvent.click(screen.getByRole('button', { name: '保存' }));
    await userEvent.click(screen.getByRole('button', { name: '提交申请' }));
    await userEvent.click(screen.getAllByRole('button', { name: '取消' })[0]);
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onSubmit).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it('disables 取消 and the action each by its own flag', () => {
    render(<DialogActions cancelDisabled onCancel={vi.fn()} confirm="确认打回" confirmDisabled />);
    expect(screen.getByRole('button', { name: '取消' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '确认打回' })).toBeDisabled();
  });
});
