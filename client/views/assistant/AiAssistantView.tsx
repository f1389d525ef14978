import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { describeError, isOffline } from '../../core/api-client';
import { trimText } from '../../core/format';
import { askAssistant } from '../../core/api/assistant';
import { useLatestLoad } from '../common/useLatestLoad';
import { ChatRow, WaitingRow, type ChatEntry } from './ChatRow';

export const ASSISTANT_SUGGESTIONS = [
  '我想做搬运机械臂',
  '视觉分拣怎么入门',
  '有没有踩坑复盘可以参考',
] as const;

const MAX_QUESTION_CHARS = 2000;

/** Asks the club server's assistant; the conversation lives only as long as the view. */
export function AiAssistantView({ onOpenProject }: { onOpenProject: (id: number) => void }) {
  const [entries, setEntries] = useState<ChatEntry[]>([]);
  const [inputText, setInputText] = useState('');
  const [waiting, setWaiting] = useState(false);
  const [errorText, setErrorText] = useState('');
  // The state flag redraws the controls; this ref stops a second send arriving before that.
  const waitingNow = useRef(false);
  const questions = useLatestLoad();
  const list = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const scrollPending = useRef(false);

  // The field lost focus when it was disabled for the wait; give it back for the next question.
  useEffect(() => {
    const active = document.activeElement;
    if (!waiting && (active === null || active === document.body)) input.current?.focus();
  }, [waiting]);

  useLayoutEffect(() => {
    if (!scrollPending.current) return;
    scrollPending.current = false;
    // After the new rows are laid out, show the end of the conversation.
    const frame = requestAnimationFrame(() => {
      const element = list.current;
      if (element) element.scrollTop = element.scrollHeight;
    });
    return () => cancelAnimationFrame(frame);
  });

  const append = (entry: ChatEntry) => {
    setEntries((current) => [...current, entry]);
    scrollPending.current = true;
  };

  async function send(text: string) {
    const question = trimText(text);
    if (question === '' || waitingNow.current) return;
    waitingNow.current = true;
    const stillShown = questions.start();
    setInputText('');
    setErrorText('');
    append({ role: 'user', text: question });
    setWaiting(true);
    try {
      const answer = await askAssistant(question);
      if (!stillShown()) return;
      append({ role: 'ai', text: answer.reply, references: answer.references ?? [] });
    } catch (failure) {
      if (!stillShown()) return;
      const message = describeError(failure, '服务繁忙，稍后再试');
      setErrorText(message);
      append({ role: 'ai', text: message, failed: true });
    } finally {
      waitingNow.current = false;
    }
    setWaiting(false);
  }

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    // WebKit reports the Enter that confirms a composition after it ended, with key code 229.
    if (event.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    void send(inputText);
  };

  return (
    <div class="ai-page">
      <h1 class="visually-hidden">AI 助手</h1>
      <div class="ai-list" ref={list} role="log" aria-label="对话">
        {entries.length === 0 && !waiting && (
          <div class="ai-empty">
            <div class="ai-empty-icon" aria-hidden="true">
              🤖
            </div>
            <h2 class="ai-empty-title">Gearloom AI 助手</h2>
            <p class="ai-empty-line">备赛问题随手问，我会从作品库里帮你找参考</p>
            <div class="ai-empty-chips">
              {ASSISTANT_SUGGESTIONS.map((suggestion) => (
                <button
                  key={suggestion}
                  type="button"
                  class="chip"
                  onClick={() => void send(suggestion)}
                >
                  {suggestion}
                </button>
              ))}
            </div>
          </div>
        )}
        {entries.map((entry, index) => (
          <ChatRow key={index} entry={entry} onOpenProject={onOpenProject} />
        ))}
        {waiting && <WaitingRow />}
      </div>
      {errorText !== '' && (
        <div class="ai-error-bar" role="alert">
          <span aria-hidden="true">{isOffline() ? '📶' : '⚠'}</span> {errorText}
        </div>
      )}
      <div class="ai-input-bar">
        <input
          ref={input}
          type="text"
          class="ai-input"
          aria-label="问题"
          placeholder="问问备赛问题，如：搬运机械臂怎么做？"
          maxLength={MAX_QUESTION_CHARS}
          value={inputText}
          disabled={waiting}
          onInput={(event) => setInputText(event.currentTarget.value)}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          class="btn-primary"
          disabled={waiting || trimText(inputText) === ''}
          onClick={() => void send(inputText)}
        >
          发送
        </button>
      </div>
    </div>
  );
}
