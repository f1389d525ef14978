import type { ClubSettings } from '../../core/records';
import { logoUrl } from '../../core/branding';
import { useLogoImage } from '../common/useLogoImage';

/**
 * The club's logo at the head of the login card, or a brand-coloured "G" while there is none, also
 * while it loads and when it fails its checks.
 */
export function LogoBadge({ settings }: { settings: ClubSettings | null }) {
  const url = useLogoImage(settings ? logoUrl(settings) : null);
  if (url) return <img class="logo-badge logo-img" src={url} alt="" aria-hidden="true" />;
  return (
    <div class="logo-badge" aria-hidden="true">
      G
    </div>
  );
}
