import { roleLabel, type ClubSettings, type User } from '../../core/records';
import { clubName, logoUrl } from '../../core/branding';
import { useLogoImage } from '../common/useLogoImage';

/**
 * Shown on the inbox button; larger counts read "99+" (the panel head shows the full count). A
 * screen reader hears the full count in words.
 */
const BADGE_CAP = 99;

export function HomeHeader({
  settings,
  me,
  unread,
  feedbackAddress,
  onToggleInbox,
  onFeedback,
  onSignOut,
}: {
  settings: ClubSettings | null;
  me: User;
  unread: number;
  feedbackAddress: string;
  onToggleInbox: () => void;
  onFeedback: () => void;
  onSignOut: () => void;
}) {
  const logo = useLogoImage(settings ? logoUrl(settings) : null);
  return (
    <header class="home-header">
      <div class="home-brand">
        {logo && <img class="home-brand-logo" src={logo} alt="" />}
        <span>{clubName(settings)}</span>
      </div>
      <div class="home-user">
        <button
          type="button"
          class="btn-ghost inbox-btn"
          aria-label={unread > 0 ? `信箱，${unread} 条未读` : '信箱'}
          onClick={onToggleInbox}
        >
          信箱
          {unread > 0 && (
            <span class="inbox-dot">{unread > BADGE_CAP ? `${BADGE_CAP}+` : unread}</span>
          )}
        </button>
        <button
          type="button"
          class="btn-ghost fb-btn"
          title={`意见反馈：${feedbackAddress}`}
          onClick={onFeedback}
        >
          意见反馈
        </button>
        <span>
          {me.username}
          {roleSuffix(me)}
        </span>
        <button type="button" class="btn-ghost" onClick={onSignOut}>
          退出登录
        </button>
      </div>
    </header>
  );
}

function roleSuffix(user: User): string {
  return user.is_admin || user.is_counselor ? `（${roleLabel(user)}）` : '';
}
