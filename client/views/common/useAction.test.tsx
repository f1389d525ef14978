import { act, render, screen } from '@testing-library/preact';
import { deferred } from '../../test-support/fakeServer';
import { useAction } from './useAction';

function ActionProbe({ calls }: { calls: ReturnType<typeof deferred<void>>[] }) {
  const send = useAction(async (label: string) => {
    const call = deferred<void>();
    calls.push(call);
    await call.promise;
    document.title = label;
  });
  return (
    <button onClick={() => void send.run('sent').catch(() => undefined)}>
      {send.busy ? 'busy' : 'idle'}
    </button>
  );
}

const settle = (step: () => void) =>
  act(async () => {
    step();
    await new Promise((resolve) => setTimeout(resolve, 0));
  });

describe('useAction', () => {
  it('ignores triggers while running, and runs again once the run has ended', async () => {
    const calls: ReturnType<typeof deferred<void>>[] = [];
    render(<ActionProbe calls={calls} />);
    const button = screen.getByRole('button');
    act(() => {
      button.click();
      button.click();
    });
    expect(calls).toHaveLength(1);
    expect(button).toHaveTextContent('busy');
    await settle(() => calls[0].resolve());
    expect([button.textContent, document.title]).toEqual(['idle', 'sent']);
    act(() => button.click());
    expect(calls).toHaveLength(2);
  });

  it('ends the run when the action fails, so the next trigger runs', async () => {
    const calls: ReturnType<typeof deferred<void>>[] = [];
    render(<ActionProbe calls={calls} />);
    const button = screen.getByRole('button');
    act(() => button.click());
    await settle(() => calls[0].reject(new Error('offline')));
    expect(button).toHaveTextContent('idle');
    act(() => button.click());
    expect(calls).toHaveLength(2);
  });
});
