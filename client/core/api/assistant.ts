import { apiPost } from '../api-client';
import { trimText } from '../format';
import type { AssistantReply } from '../records';
import { checked, isAssistantReply } from '../record-checks';
import { recordOf } from './answers';

/** Asks one question, alone, trimmed. */
export const askAssistant = async (question: string) =>
  checked(
    isAssistantReply,
    await recordOf(apiPost<AssistantReply>('/api/ai/chat', { message: trimText(question) })),
  );
