import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { ChipGroup } from './ChipGroup';
import { aProject } from '../../test-support/records';
import { ProjectCard, coverColour } from './ProjectCard';

describe('ProjectCard', () => {
  it.each([
    { id: 5, colour: '#0b57d0' },
    { id: 7, colour: '#3f51b5' },
    { id: 9, colour: '#6a1b9a' },
  ])('a work with id $id has the cover colour $colour', ({ id, colour }) => {
    expect(coverColour(id)).toBe(colour);
  });

  it.each([
    { award: '一等奖', badge: '一等奖', role: 'award-gold' },
    { award: '二等奖', badge: '二等奖', role: 'award-silver' },
    { award: '三等奖', badge: '三等奖', role: 'award-bronze' },
    { award: '优秀奖', badge: '优秀奖', role: 'award-plain' },
    { award: null, badge: '未评级', role: 'award-plain' },
  ])('award $award shows "$badge" as $role', ({ award, badge, role }) => {
    render(<ProjectCard project={aProject({ award_level: award })} onOpen={() => {}} />);
    expect(screen.getByText(badge)).toHaveClass(`award-badge ${role}`, { exact: true });
  });

  it('shows the initial, the meta line with fallbacks and the first 4 tags', () => {
    const tags = ['a', 'b', 'c', 'd', 'e', 'f'].map((name, id) => ({ id, name }));
    const { container } = render(
      <ProjectCard
        project={aProject({ title: '𝕏光学臂', owner_username: null, year: null, track: '', tags })}
        onOpen={() => {}}
      />,
    );
    expect(container.querySelector('.cover-char')).toHaveTextContent(/^𝕏$/);
    expect(screen.getByText('匿名 · — · —')).toBeInTheDocument();
    expect(screen.getByTitle('𝕏光学臂')).toHaveClass('card-title');
    expect(container.querySelectorAll('.mini-tag')).toHaveLength(4);
    expect(screen.queryByText('e')).toBeNull();
  });

  it('is a button named by what it shows: title, owner, year, track, tags and award', () => {
    const tags = [{ id: 1, name: '视觉' }];
    render(
      <ProjectCard
        project={aProject({
          title: '视觉分拣小车',
          owner_username: 'sunjie',
          year: 2025,
          track: '硬件赛道',
          award_level: '一等奖',
          tags,
        })}
        onOpen={() => {}}
      />,
    );
    // Browsers put a space between the card's block parts; the DOM emulation does not.
    expect(screen.getByRole('button')).toHaveAccessibleName(
      /^视觉分拣小车\s*sunjie · 2025 · 硬件赛道\s*视觉\s*一等奖$/,
    );
  });

  it.each(['{Enter}', ' '])('opens with %s as with a click', async (key) => {
    const onOpen = vi.fn();
    const project = aProject();
    render(<ProjectCard project={project} onOpen={onOpen} />);
    screen.getByRole('button').focus();
    await userEvent.keyboard(key);
    expect(onOpen).toHaveBeenCalledWith(project);
  });
});

describe('ChipGroup', () => {
  it('shows nothing without options', () => {
    const { container } = render(
      <ChipGroup label="赛道" options={[]} selected={[]} onChange={() => {}} />,
    );
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    { clicked: 'B', next: ['A', 'C', 'B'] },
    { clicked: 'C', next: ['A'] },
  ])('clicking $clicked reports $next', async ({ clicked, next }) => {
    const onChange = vi.fn();
    render(
      <ChipGroup
        label="赛道"
        options={['A', 'B', 'C']}
        selected={['A', 'C']}
        onChange={onChange}
      />,
    );
    expect(screen.getByRole('button', { name: 'C', pressed: true })).toHaveClass(
      'chip',
      'chip-active',
    );
    await userEvent.click(screen.getByRole('button', { name: clicked }));
    expect(onChange).toHaveBeenCalledWith(next);
  });
});
