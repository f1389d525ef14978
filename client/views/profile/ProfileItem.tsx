import type { ComponentChildren } from 'preact';
import { formatDateTime } from '../../core/format';

/**
 * One row of the profile's and the console's lists: the title line (the title and, at its right
 * end, a badge or buttons), the lines below it, and the time when the row has one. A row is
 * read-only, or one button when `onOpen` is given (hence spans inside: a button holds no blocks).
 */
export function ProfileItem({
  title,
  end,
  time,
  onOpen,
  children,
}: {
  title: ComponentChildren;
  end?: ComponentChildren;
  time?: string;
  onOpen?: () => void;
  children?: ComponentChildren;
}) {
  const content = (
    <>
      <span class="profile-item-main">
        <span class="profile-item-title">{title}</span>
        {end}
      </span>
      {children}
      {time !== undefined && <span class="profile-item-time">{formatDateTime(time)}</span>}
    </>
  );
  if (onOpen) {
    return (
      <button type="button" class="profile-item profile-item-link" onClick={onOpen}>
        {content}
      </button>
    );
  }
  return <div class="profile-item">{content}</div>;
}

/** A line below a row's title. */
export function ItemLine({
  children,
  reject = false,
}: {
  children: ComponentChildren;
  reject?: boolean;
}) {
  return (
    <span class={reject ? 'profile-item-sub reject-reason' : 'profile-item-sub'}>{children}</span>
  );
}

/** The person or role beside a row's title. */
export function ReqUser({ children }: { children: ComponentChildren }) {
  return <span class="req-user">{children}</span>;
}
