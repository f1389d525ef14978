import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';

/** A titled white block of the profile page, a region named by its title. */
export function ProfileSection({
  title,
  extraClass,
  head,
  onFocusOut,
  children,
}: {
  title: string;
  extraClass?: string;
  /** Stands beside the title in the section's head (the console's tabs). */
  head?: ComponentChildren;
  onFocusOut?: (event: FocusEvent) => void;
  children: ComponentChildren;
}) {
  const titleId = useId();
  const heading = (
    <h2 class="profile-section-title" id={titleId}>
      {title}
    </h2>
  );
  return (
    <section
      class={extraClass ? `profile-section ${extraClass}` : 'profile-section'}
      aria-labelledby={titleId}
      onFocusOut={onFocusOut}
    >
      {head === undefined ? (
        heading
      ) : (
        <div class="admin-head">
          {heading}
          {head}
        </div>
      )}
      {children}
    </section>
  );
}
