import { apiPost } from '../api-client';
import { trimText } from '../format';
import type { AssistantReply } from '../records';
import { recordOf } from './answers';

/** Asks one question, alone, trimmed. */
export const askAssistant = (question: string) =>
  recordOf(apiPost<AssistantReply>('/api/ai/chat', { message: trimText(question) }));
