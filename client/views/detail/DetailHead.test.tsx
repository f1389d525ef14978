import { render, screen } from '@testing-library/preact';
import { aProject } from '../../test-support/records';
import { DetailHead } from './DetailHead';

describe('DetailHead', () => {
  it('makes the title the level-one heading and focuses it for each work shown', () => {
    const view = render(
      <>
        <button>elsewhere</button>
        <DetailHead project={aProject({ id: 1, title: '视觉分拣小车' })} />
      </>,
    );
    expect(screen.getByRole('heading', { level: 1, name: '视觉分拣小车' })).toHaveFocus();

    screen.getByRole('button', { name: 'elsewhere' }).focus();
    view.rerender(
      <>
        <button>elsewhere</button>
        <DetailHead project={aProject({ id: 1, title: '视觉分拣小车（新版）' })} />
      </>,
    );
    expect(screen.getByRole('button', { name: 'elsewhere' })).toHaveFocus();

    view.rerender(
      <>
        <button>elsewhere</button>
        <DetailHead project={aProject({ id: 2, title: '巡线车' })} />
      </>,
    );
    expect(screen.getByRole('heading', { level: 1, name: '巡线车' })).toHaveFocus();
  });

  it.each([
    ['一等奖', 'award-gold'],
    ['二等奖', 'award-silver'],
    ['三等奖', 'award-bronze'],
    ['优秀奖', 'award-plain'],
  ])('shows %s in its own badge colour (%s), as the library card does', (level, colour) => {
    render(<DetailHead project={aProject({ award_level: level })} />);
    expect(screen.getByText(level).className).toBe(`award-badge ${colour}`);
  });

  it('shows no badge for a work without award', () => {
    render(<DetailHead project={aProject({ award_level: null })} />);
    expect(document.querySelector('.award-badge')).toBeNull();
  });
});
