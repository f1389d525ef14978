import { apiGet, apiPost } from '../api-client';
import { trimText } from '../format';
import type { LoginResult, User } from '../records';
import { checked, isLoginResult, isUser } from '../record-checks';
import { recordOf, statusOnly } from './answers';

/** Signs in; `username` is sent trimmed, `password` exactly as typed. Sent without the token. */
export async function login(username: string, password: string): Promise<LoginResult> {
  return checked(
    isLoginResult,
    await recordOf(
      apiPost<LoginResult>('/api/auth/login', { username: trimText(username), password }, false),
    ),
  );
}

export interface Registration {
  username: string;
  password: string;
  /** Optional; sent as the empty text when blank. */
  studentId: string;
  inviteCode: string;
}

/** Creates an account; texts other than the password are sent trimmed. Sent without the token. */
export function register(input: Registration): Promise<void> {
  return statusOnly(
    apiPost(
      '/api/auth/register',
      {
        username: trimText(input.username),
        password: input.password,
        student_id: trimText(input.studentId),
        invite_code: trimText(input.inviteCode),
      },
      false,
    ),
  );
}

export const fetchMe = async () => checked(isUser, await recordOf(apiGet<User>('/api/me')));
