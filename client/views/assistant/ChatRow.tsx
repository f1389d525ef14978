import type { AssistantReference } from '../../core/records';

export interface ChatEntry {
  role: 'user' | 'ai';
  text: string;
  /** Only on answers: the works the answer drew on. */
  references?: AssistantReference[];
  /** Only on entries that carry an error text instead of an answer. */
  failed?: boolean;
}

/** One row of the conversation: the question on the right, the answer or failure on the left. */
export function ChatRow({
  entry,
  onOpenProject,
}: {
  entry: ChatEntry;
  onOpenProject: (id: number) => void;
}) {
  if (entry.role === 'user') {
    return (
      <div class="ai-row ai-row-user">
        <div class="ai-bubble ai-bubble-user">{entry.text}</div>
      </div>
    );
  }
  const references = entry.references ?? [];
  return (
    <div class="ai-row">
      <div class="ai-bubble">
        <div class={entry.failed ? 'ai-reply ai-reply-failed' : 'ai-reply'}>{entry.text}</div>
        {references.length > 0 && (
          <div class="ai-refs">
            <div class="ai-refs-label">参考作品</div>
            {references.map((reference) => (
              <button
                key={reference.id}
                type="button"
                class="ai-ref-link"
                onClick={() => onOpenProject(reference.id)}
              >
                <span class="ai-ref-card">
                  <span class="ai-ref-title">{reference.title}</span>
                  {reference.award_level && (
                    <span class="ai-ref-award">{reference.award_level}</span>
                  )}
                  <span class="ai-ref-reason">{reference.reason}</span>
                </span>
              </button>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}

export function WaitingRow() {
  return (
    <div class="ai-row">
      <div class="ai-bubble ai-bubble-loading" role="status">
        <span class="ai-dot" aria-hidden="true" />
        <span class="ai-dot" aria-hidden="true" />
        <span class="ai-dot" aria-hidden="true" />
        正在检索项目库…
      </div>
    </div>
  );
}
