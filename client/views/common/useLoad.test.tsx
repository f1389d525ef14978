import { act, render, screen } from '@testing-library/preact';
import { ApiError } from '../../core/api-client';
import { deferred } from '../../test-support/fakeServer';
import { restoreNetworkStatus, setNetworkStatus } from '../../test-support/network';
import { useLoad, type LoadOptions } from './useLoad';

type Answer = ReturnType<typeof deferred<string>>;

/** Shows the hook's state as text; every load takes the next answer the test holds. */
function LoadProbe({
  topic,
  answers,
  options,
}: {
  topic: string;
  answers: Answer[];
  options?: LoadOptions;
}) {
  const loaded = useLoad(
    () => {
      const answer = deferred<string>();
      answers.push(answer);
      return answer.promise.then((text) => `${topic}:${text}`);
    },
    [topic, answers],
    options,
  );
  return (
    <>
      <p>{`data=${loaded.data ?? '-'} loading=${loaded.loading} offline=${loaded.offline}`}</p>
      <p>{`error=${loaded.error}`}</p>
      <button onClick={() => void loaded.reload()}>reload</button>
      <button onClick={() => loaded.update((held) => `${held}!`)}>update</button>
    </>
  );
}

const shown = (text: string) => expect(screen.getByText(text)).toBeInTheDocument();
// Runs the step, then lets every answer chain that it released run to its end.
const settle = (step: () => void) =>
  act(async () => {
    step();
    await new Promise((resolve) => setTimeout(resolve, 0));
  });

describe('useLoad', () => {
  afterEach(restoreNetworkStatus);

  it('loads on showing, keeps the data while a later load runs, and takes its answer', async () => {
    const answers: Answer[] = [];
    render(<LoadProbe topic="a" answers={answers} />);
    shown('data=- loading=true offline=false');
    await settle(() => answers[0].resolve('1'));
    shown('data=a:1 loading=false offline=false');
    await settle(() => screen.getByText('reload').click());
    shown('data=a:1 loading=true offline=false');
    await settle(() => answers[1].resolve('2'));
    shown('data=a:2 loading=false offline=false');
  });

  it('applies only the latest load when loads overlap, whatever the order of the answers', async () => {
    const answers: Answer[] = [];
    const { rerender } = render(<LoadProbe topic="a" answers={answers} />);
    rerender(<LoadProbe topic="b" answers={answers} />);
    await settle(() => answers[1].resolve('late'));
    shown('data=b:late loading=false offline=false');
    await settle(() => answers[0].reject(new ApiError(500, 'x')));
    shown('data=b:late loading=false offline=false');
    shown('error=');
  });

  it.each([
    [{ fallback: '加载失败，请稍后重试' }, new Error('parse'), 'a:1', '加载失败，请稍后重试'],
    [{}, new Error('parse'), 'a:1', '操作失败，请稍后重试'],
    [{ dropOnFailure: true }, new ApiError(404, '作品不存在'), '-', '作品不存在'],
  ])('on failure with %j shows the described error', async (options, failure, data, error) => {
    const answers: Answer[] = [];
    render(<LoadProbe topic="a" answers={answers} options={options} />);
    await settle(() => answers[0].resolve('1'));
    await settle(() => screen.getByText('reload').click());
    await settle(() => answers[1].reject(failure));
    shown(`data=${data} loading=false offline=false`);
    shown(`error=${error}`);
    await settle(() => screen.getByText('reload').click());
    shown('error=');
  });

  it('tells whether the network was gone when the load failed', async () => {
    const answers: Answer[] = [];
    render(<LoadProbe topic="a" answers={answers} />);
    setNetworkStatus(false);
    await settle(() => answers[0].reject(new ApiError(0, 'x')));
    shown('data=- loading=false offline=true');
  });

  it('lets the view change the held data; the next answer replaces it', async () => {
    const answers: Answer[] = [];
    render(<LoadProbe topic="a" answers={answers} />);
    await settle(() => answers[0].resolve('1'));
    await settle(() => screen.getByText('update').click());
    shown('data=a:1! loading=false offline=false');
    await settle(() => screen.getByText('reload').click());
    await settle(() => answers[1].resolve('2'));
    shown('data=a:2 loading=false offline=false');
  });

  it('merges partial answers, leaves what a failure empties, and tells the failure', async () => {
    const answers: Answer[] = [];
    const failures: unknown[] = [];
    function MergeProbe({ topic }: { topic: string }) {
      const loaded = useLoad<Record<string, string>, Record<string, string>>(
        () => {
          const answer = deferred<string>();
          answers.push(answer);
          // Each load answers only its own topic.
          return answer.promise.then((text) => ({ [topic]: text }));
        },
        [topic],
        {
          merge: (held, answer) => ({ ...held, ...answer }),
          afterFailure: (held) => ({ ...held, [topic]: '' }),
          onFailure: (failure) => failures.push(failure),
        },
      );
      return <p>{`data=${JSON.stringify(loaded.data ?? null)}`}</p>;
    }
    const { rerender } = render(<MergeProbe topic="a" />);
    await settle(() => answers[0].resolve('1'));
    rerender(<MergeProbe topic="b" />);
    await settle(() => answers[1].resolve('2'));
    shown('data={"a":"1","b":"2"}');
    rerender(<MergeProbe topic="a" />);
    const failure = new ApiError(500, 'x');
    await settle(() => answers[2].reject(failure));
    shown('data={"a":"","b":"2"}');
    expect(failures).toEqual([failure]);
  });

  it('tells no failure of a load that no longer applies', async () => {
    const onFailure = vi.fn();
    const answers: Answer[] = [];
    const { rerender } = render(<LoadProbe topic="a" answers={answers} options={{ onFailure }} />);
    rerender(<LoadProbe topic="b" answers={answers} options={{ onFailure }} />);
    await settle(() => answers[0].reject(new ApiError(500, 'x')));
    expect(onFailure).not.toHaveBeenCalled();
  });
});
