// How the server calls treat an answer: a record that must be there, or only the status.

import { ApiError } from '../api-client';

/** A call whose answer is read: a 204 carries no record and fails like a body that is not JSON. */
export async function recordOf<T>(request: Promise<T | undefined>): Promise<T> {
  const answer = await request;
  if (answer === undefined) throw new TypeError('The server answered without a record');
  return answer;
}

/**
 * A call whose answer is not read needs only a 2xx status: a 2xx whose body is empty or not JSON
 * is still a success, so an action that went through is never reported as failed.
 */
export async function statusOnly(request: Promise<unknown>): Promise<void> {
  try {
    await request;
  } catch (failure) {
    if (failure instanceof ApiError) throw failure;
  }
}
