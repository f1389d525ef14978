import { fireEvent, render, screen } from '@testing-library/preact';
import { guardFileDrops } from './fileDropGuard';
import { DropHint, useFileDrop } from './useFileDrop';

function Area({ onFiles, disabled }: { onFiles: (files: File[]) => void; disabled?: boolean }) {
  const drop = useFileDrop(onFiles, disabled);
  return (
    <div data-testid="area" {...drop.handlers}>
      <span>附件</span>
      <input aria-label="笔记" />
      {drop.over && <DropHint />}
    </div>
  );
}

const photo = new File(['png'], 'photo.png', { type: 'image/png' });
const withFiles = (...files: File[]) => ({ dataTransfer: { types: ['Files'], files } });
const withText = { dataTransfer: { types: ['text/plain'], files: [] } };

describe('a drop area', () => {
  it('shows the hint while files are over it, also across its children, and hands over the drop', () => {
    const onFiles = vi.fn();
    render(<Area onFiles={onFiles} />);
    const area = screen.getByTestId('area');
    const child = screen.getByText('附件');

    fireEvent.dragEnter(area, withFiles(photo));
    fireEvent.dragEnter(child, withFiles(photo));
    fireEvent.dragLeave(area, withFiles(photo));
    expect(screen.getByText('松开以添加文件')).toBeInTheDocument();
    fireEvent.dragLeave(child, withFiles(photo));
    expect(screen.queryByText('松开以添加文件')).not.toBeInTheDocument();

    fireEvent.dragEnter(area, withFiles(photo));
    const dropped = fireEvent.drop(child, withFiles(photo, photo));
    expect(dropped).toBe(false);
    expect(onFiles).toHaveBeenCalledWith([photo, photo]);
    expect(screen.queryByText('松开以添加文件')).not.toBeInTheDocument();
  });

  it('ignores dragged text and, while disabled, takes nothing', () => {
    const onFiles = vi.fn();
    const { rerender } = render(<Area onFiles={onFiles} />);
    const area = screen.getByTestId('area');
    fireEvent.dragEnter(area, withText);
    expect(screen.queryByText('松开以添加文件')).not.toBeInTheDocument();
    expect(fireEvent.drop(area, withText)).toBe(true);

    rerender(<Area onFiles={onFiles} disabled />);
    fireEvent.dragEnter(area, withFiles(photo));
    expect(screen.queryByText('松开以添加文件')).not.toBeInTheDocument();
    expect(fireEvent.drop(area, withFiles(photo))).toBe(false);
    expect(onFiles).not.toHaveBeenCalled();
  });
});

describe('the page-wide drop guard', () => {
  beforeAll(() => guardFileDrops(document));

  it.each([
    ['a file on the page', () => document.body, withFiles(photo), false],
    [
      'a link on the page',
      () => document.body,
      { dataTransfer: { types: ['text/uri-list'] } },
      false,
    ],
    ['a file on a field', () => screen.getByLabelText('笔记'), withFiles(photo), false],
    ['text into a field', () => screen.getByLabelText('笔记'), withText, true],
  ] as const)('%s: default action allowed = %s', (_case, target, init, allowed) => {
    render(<input aria-label="笔记" />);
    expect(fireEvent.dragOver(target(), init)).toBe(allowed);
    expect(fireEvent.drop(target(), init)).toBe(allowed);
  });
});
