import { roleLabel, type User } from '../../core/records';

/** The signed-in member: initial, name, role and student number. */
export function ProfileCard({ me }: { me: User }) {
  const initial = Array.from(me.username)[0]?.toUpperCase() ?? '';
  return (
    <section class="profile-card" aria-label="个人信息">
      <div class="avatar" aria-hidden="true">
        {initial}
      </div>
      <div>
        <div class="profile-name">
          {me.username}{' '}
          <span class={me.is_admin ? 'role-badge role-admin' : 'role-badge'}>{roleLabel(me)}</span>
        </div>
        <div class="profile-sid">{`学号 ${me.student_id || '未填写'}`}</div>
      </div>
    </section>
  );
}
