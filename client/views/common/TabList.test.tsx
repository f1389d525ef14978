import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { useState } from 'preact/hooks';
import { TabList } from './TabList';

const TABS = [
  { key: 'a', label: '作品库' },
  { key: 'b', label: 'AI 助手' },
  { key: 'c', label: '综测' },
] as const;

type Key = (typeof TABS)[number]['key'];

function Tabs({ chooseOnMove, onChoose }: { chooseOnMove: boolean; onChoose: (key: Key) => void }) {
  const [active, setActive] = useState<Key>('a');
  return (
    <>
      <button>before</button>
      <TabList
        tabs={TABS}
        active={active}
        onChoose={(key) => {
          setActive(key);
          onChoose(key);
        }}
        listClass="tab-bar"
        tabClass="tab-item"
        label="主导航"
        chooseOnMove={chooseOnMove}
      />
      <button>after</button>
    </>
  );
}

const tab = (name: string) => screen.getByRole('tab', { name });

describe('TabList', () => {
  it('is one Tab stop: the selected tab', async () => {
    const user = userEvent.setup();
    render(<Tabs chooseOnMove onChoose={() => {}} />);
    await user.click(screen.getByRole('button', { name: 'before' }));
    await user.tab();
    expect(tab('作品库')).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'after' })).toHaveFocus();
    await user.tab({ shift: true });
    expect(tab('作品库')).toHaveFocus();
  });

  it.each([
    { keys: '{ArrowRight}', focused: 'AI 助手' },
    { keys: '{ArrowRight}{ArrowRight}{ArrowRight}', focused: '作品库' },
    { keys: '{ArrowLeft}', focused: '综测' },
    { keys: '{End}', focused: '综测' },
    { keys: '{End}{Home}', focused: '作品库' },
  ])('$keys moves focus to $focused and chooses it', async ({ keys, focused }) => {
    const user = userEvent.setup();
    const onChoose = vi.fn();
    render(<Tabs chooseOnMove onChoose={onChoose} />);
    tab('作品库').focus();
    await user.keyboard(keys);
    expect(tab(focused)).toHaveFocus();
    expect(tab(focused)).toHaveAttribute('aria-selected', 'true');
    expect(tab(focused)).toHaveAttribute('tabindex', '0');
  });

  it('without choosing on move, arrows only move focus and Enter or Space chooses', async () => {
    const user = userEvent.setup();
    const onChoose = vi.fn();
    render(<Tabs chooseOnMove={false} onChoose={onChoose} />);
    tab('作品库').focus();

    await user.keyboard('{ArrowRight}');
    expect(tab('AI 助手')).toHaveFocus();
    expect(tab('作品库')).toHaveAttribute('aria-selected', 'true');
    expect(onChoose).not.toHaveBeenCalled();

    await user.keyboard('{Enter}');
    expect(onChoose).toHaveBeenLastCalledWith('b');
    await user.keyboard('{ArrowRight} ');
    expect(onChoose).toHaveBeenLastCalledWith('c');
    expect(tab('综测')).toHaveAttribute('aria-selected', 'true');
  });
});
