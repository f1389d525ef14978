import { describeError } from '../../core/api-client';
import type { ClubSettings, User } from '../../core/records';
import { listMyProjects } from '../../core/api/projects';
import { listUnlockRequests } from '../../core/api/unlock';
import { ErrorBanner } from '../common/ErrorBanner';
import { ignoreRepeatedEnter } from '../common/repeatedKeys';
import { Toast } from '../common/Toast';
import { useAction } from '../common/useAction';
import { useLoad } from '../common/useLoad';
import { useToast } from '../common/useToast';
import { AdminConsole } from './console/AdminConsole';
import { MyRequests, MyUploads } from './MyLists';
import { ProfileCard } from './ProfileCard';

/**
 * The tab "我的": the member's card, their unlock requests and uploads, and for administrators the
 * console. One busy flag serves every action of the page, so two actions never overlap.
 */
export function ProfileView({
  me,
  settings,
  onSettingsSaved,
  onOpenProject,
}: {
  me: User;
  settings: ClubSettings | null;
  /** Makes the home frame load the club settings again, which restyles the client. */
  onSettingsSaved: () => void;
  onOpenProject: (id: number) => void;
}) {
  const [toastText, showToast] = useToast();
  const action = useAction((job: () => Promise<void>) => job());
  const mine = useLoad(
    async () => {
      const [requests, uploads] = await Promise.all([listUnlockRequests(), listMyProjects()]);
      return { requests, uploads: uploads.items };
    },
    [],
    {
      fallback: '加载失败，请稍后重试',
      // After a failure both lists are loaded and empty, also while "重试" runs: neither the
      // placeholders nor the lists from before show again.
      afterFailure: () => ({ requests: [], uploads: [] }),
      onFailure: (failure) => showToast(describeError(failure, '加载失败')),
    },
  );
  // The banner stands instead of the empty texts.
  const failed = mine.error !== '';
  const lists = mine.data;

  return (
    <div class="profile" onKeyDown={ignoreRepeatedEnter}>
      <h1 class="visually-hidden">我的</h1>
      <ProfileCard me={me} />
      {failed && <ErrorBanner icon="📶" text={mine.error} onRetry={() => void mine.reload()} />}
      <MyRequests requests={lists?.requests} quiet={failed} />
      <MyUploads uploads={lists?.uploads} quiet={failed} onOpenProject={onOpenProject} />
      {me.is_admin && (
        <AdminConsole
          me={me}
          settings={settings}
          onSettingsSaved={onSettingsSaved}
          busy={action.busy}
          run={action.run}
          showToast={showToast}
          onReviewed={mine.reload}
        />
      )}
      <Toast text={toastText} />
    </div>
  );
}
