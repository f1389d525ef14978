import { describeError } from '../../../core/api-client';
import { roleLabel, type User } from '../../../core/records';
import { setCounselor } from '../../../core/api/counselors';
import { LoadedList } from '../../common/LoadedList';
import { ProfileItem, ReqUser } from '../ProfileItem';
import type { ConsoleTools } from './consoleTools';

/** The members with their roles; those who are not administrators can be made counsellors. */
export function CounselorList({
  me,
  members,
  quiet,
  tools,
}: {
  me: User;
  members: User[] | undefined;
  quiet: boolean;
  tools: ConsoleTools;
}) {
  const toggle = (member: User) =>
    void tools.run(async () => {
      try {
        await setCounselor(member.id, !member.is_counselor);
      } catch (failure) {
        tools.toast(describeError(failure, '操作失败，请重试'));
        return;
      }
      tools.toast(
        member.is_counselor
          ? `已取消 ${member.username} 的辅导员身份`
          : `已任命 ${member.username} 为辅导员`,
      );
      await tools.reload();
    });

  return (
    <LoadedList
      items={members}
      quiet={quiet}
      emptyText="暂无成员"
      row={(member) => (
        <ProfileItem
          key={member.id}
          title={
            <>
              {member.username}
              {member.student_id ? `（${member.student_id}）` : ''}{' '}
              <ReqUser>{roleLabel(member)}</ReqUser>
            </>
          }
          end={
            !member.is_admin && (
              <button
                type="button"
                class={
                  member.is_counselor ? 'btn-ghost btn-small btn-danger' : 'btn-primary btn-small'
                }
                disabled={tools.busy || member.id === me.id}
                aria-label={`${member.is_counselor ? '取消辅导员' : '任命为辅导员'}：${member.username}`}
                onClick={() => toggle(member)}
              >
                {member.is_counselor ? '取消辅导员' : '任命为辅导员'}
              </button>
            )
          }
        />
      )}
    />
  );
}
