// Bearer tokens: random, opaque, held in memory only; a restart signs everybody out.
import { randomBytes } from 'node:crypto';

export function createSessions() {
  const userIdByToken = new Map();
  return {
    issue(userId) {
      const token = randomBytes(32).toString('base64url');
      userIdByToken.set(token, userId);
      return token;
    },
    userIdOf(token) {
      return userIdByToken.get(token);
    },
  };
}
