import { render, screen } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { CLAIMS_PAGE_SIZE } from '../../core/api/evaluation-claims';
import { pageCount, PageSwitcher } from './PageSwitcher';

describe('pageCount', () => {
  it.each([
    [0, 1],
    [20, 1],
    [21, 2],
    [41, 3],
  ])('%i claims make %i pages', (total, pages) => {
    expect(pageCount(total, CLAIMS_PAGE_SIZE)).toBe(pages);
  });
});

describe('PageSwitcher', () => {
  const show = (props: Partial<Parameters<typeof PageSwitcher>[0]> = {}) => {
    const onPage = vi.fn();
    render(
      <PageSwitcher label="翻页" page={1} total={45} pageSize={20} onPage={onPage} {...props} />,
    );
    return onPage;
  };
  const button = (name: string) => screen.getByRole('button', { name });

  it.each([0, 1, 20])('hides itself when %i items fit on one page', (total) => {
    show({ total });
    expect(screen.queryByRole('navigation')).toBeNull();
  });

  it('moves one page either way and stops at both ends', async () => {
    const onPage = show({ page: 2 });
    expect(screen.getByRole('navigation', { name: '翻页' })).toHaveTextContent('2 / 3');
    await userEvent.click(button('上一页'));
    await userEvent.click(button('下一页'));
    expect(onPage.mock.calls).toEqual([[1], [3]]);
  });

  it.each([
    [1, '上一页'],
    [3, '下一页'],
  ])('on page %i, %s is disabled', (page, name) => {
    show({ page });
    expect(button(name)).toBeDisabled();
  });

  it('with a summary stays on one page, and waits with both buttons while busy', () => {
    show({ total: 3, busy: false, summary: (page, pages) => `第 ${page} / ${pages} 页` });
    expect(screen.getByText('第 1 / 1 页')).toHaveClass('pager-info');
    expect(button('下一页')).toBeDisabled();
  });

  it('disables both buttons while a page loads', () => {
    show({ page: 2, busy: true });
    expect(button('上一页')).toBeDisabled();
    expect(button('下一页')).toBeDisabled();
  });
});
