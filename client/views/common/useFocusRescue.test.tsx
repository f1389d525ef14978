import { render, screen } from '@testing-library/preact';
import { useRef } from 'preact/hooks';
import { useFocusRescue } from './useFocusRescue';

function Probe({
  busy,
  showBusyButton,
  disableOther = false,
}: {
  busy: boolean;
  showBusyButton: boolean;
  disableOther?: boolean;
}) {
  const neighbour = useRef<HTMLButtonElement>(null);
  useFocusRescue(neighbour, busy);
  return (
    <>
      <button ref={neighbour}>neighbour</button>
      {showBusyButton && <button>busy</button>}
      <button disabled={disableOther}>other</button>
    </>
  );
}

describe('useFocusRescue', () => {
  it('takes the focus only after a change, and only when it fell to the page body', () => {
    const view = render(<Probe busy={false} showBusyButton />);
    expect(document.body).toHaveFocus();

    screen.getByRole('button', { name: 'other' }).focus();
    view.rerender(<Probe busy showBusyButton />);
    expect(screen.getByRole('button', { name: 'other' })).toHaveFocus();

    screen.getByRole('button', { name: 'busy' }).focus();
    view.rerender(<Probe busy={false} showBusyButton={false} />);
    expect(screen.getByRole('button', { name: 'neighbour' })).toHaveFocus();

    screen.getByRole('button', { name: 'other' }).focus();
    view.rerender(<Probe busy showBusyButton={false} disableOther />);
    expect(screen.getByRole('button', { name: 'neighbour' })).toHaveFocus();
  });
});
