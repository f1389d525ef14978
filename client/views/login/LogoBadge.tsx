import type { ClubSettings } from '../../core/records';
import { logoUrl } from '../../core/branding';

/** The club's logo at the head of the login card, or a brand-coloured "G" while there is none. */
export function LogoBadge({ settings }: { settings: ClubSettings | null }) {
  const url = settings ? logoUrl(settings) : null;
  if (url) return <img class="logo-badge logo-img" src={url} alt="" aria-hidden="true" />;
  return (
    <div class="logo-badge" aria-hidden="true">
      G
    </div>
  );
}
