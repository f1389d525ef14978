// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { askAssistant } from './assistant';

describe('assistant calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['POST /api/ai/chat', () => askAssistant(' 怎么调 PID？\n'), { message: '怎么调 PID？' }],
  ]);
});
