import { apiGet, apiPost } from '../api-client';
import type { User } from '../records';
import { checked, isMemberList } from '../record-checks';
import { recordOf, statusOnly } from './answers';

/** Every member, with their roles. */
export const listCounselors = async () =>
  checked(isMemberList, await recordOf(apiGet<User[]>('/api/zongce/counselors')));

/** Gives or takes the counsellor role; `isCounselor` is the new flag. */
export const setCounselor = (userId: number, isCounselor: boolean) =>
  statusOnly(apiPost('/api/zongce/counselors', { user_id: userId, is_counselor: isCounselor }));
