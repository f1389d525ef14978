import { act, render, screen } from '@testing-library/preact';
import { useToast } from './useToast';
import { Toast } from './Toast';

function ToastProbe({ restart }: { restart: boolean }) {
  const [text, show] = useToast(1000, restart);
  return (
    <>
      <button onClick={() => show('first')}>one</button>
      <button onClick={() => show('second')}>two</button>
      <Toast text={text} />
    </>
  );
}

describe('useToast', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    // independent timers: the first toast's timer ends the second one early
    { restart: false, visibleAt1100: false },
    // one restarting timer: the second toast stays its full time
    { restart: true, visibleAt1100: true },
  ])('restart=$restart', ({ restart, visibleAt1100 }) => {
    render(<ToastProbe restart={restart} />);
    act(() => screen.getByText('one').click());
    act(() => {
      vi.advanceTimersByTime(600);
    });
    act(() => screen.getByText('two').click());
    expect(screen.getByRole('status')).toHaveTextContent('second');
    act(() => {
      vi.advanceTimersByTime(500);
    });
    expect(screen.queryByRole('status') !== null).toBe(visibleAt1100);
    act(() => {
      vi.advanceTimersByTime(600);
    });
    expect(screen.queryByRole('status')).toBeNull();
  });
});
