import {
  PROJECT_STATUS_LABELS,
  UNLOCK_STATUS_LABELS,
  type Project,
  type UnlockRequest,
} from '../../core/records';
import { StatusBadge } from '../common/StatusBadge';
import { LoadedList } from '../common/LoadedList';
import { ItemLine, ProfileItem } from './ProfileItem';
import { ProfileSection } from './ProfileSection';

/** The title of a request's work: its title, or its number when the server sent none. */
export function requestTitle(request: UnlockRequest): string {
  return request.project_title || `项目 #${request.project_id}`;
}

export function MyRequests({
  requests,
  quiet,
}: {
  requests: UnlockRequest[] | undefined;
  quiet: boolean;
}) {
  return (
    <ProfileSection title={`我的申请（${requests?.length ?? 0}）`}>
      <LoadedList
        items={requests}
        quiet={quiet}
        emptyText="还没有解锁申请，去作品库看看别人的作品吧"
        row={(request) => (
          <ProfileItem
            key={request.id}
            title={requestTitle(request)}
            end={<StatusBadge labels={UNLOCK_STATUS_LABELS} status={request.status} />}
            time={request.created_at}
          >
            <ItemLine>{`理由：${request.reason || '—'}`}</ItemLine>
            {request.status === 'rejected' && request.review_reason && (
              <ItemLine reject>{`拒绝原因：${request.review_reason}`}</ItemLine>
            )}
          </ProfileItem>
        )}
      />
    </ProfileSection>
  );
}

export function MyUploads({
  uploads,
  quiet,
  onOpenProject,
}: {
  uploads: Project[] | undefined;
  quiet: boolean;
  onOpenProject: (id: number) => void;
}) {
  return (
    <ProfileSection title={`我的上传（${uploads?.length ?? 0}）`}>
      <LoadedList
        items={uploads}
        quiet={quiet}
        emptyText="还没有上传过作品，点右上角「+ 上传作品」开始沉淀经验"
        row={(work) => (
          <ProfileItem
            key={work.id}
            title={work.title}
            end={<StatusBadge labels={PROJECT_STATUS_LABELS} status={work.status} />}
            time={work.created_at}
            onOpen={() => onOpenProject(work.id)}
          >
            <ItemLine>{work.intro || '—'}</ItemLine>
          </ProfileItem>
        )}
      />
    </ProfileSection>
  );
}
