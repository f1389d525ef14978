import { useState } from 'preact/hooks';

/** Example shown in the empty address field: a club server on the local network. */
const EXAMPLE_ADDRESS = 'http://192.168.1.20:8000';

/** "服务器设置": the current server address and, while open, its editor. */
export function ServerRow({
  open,
  current,
  onToggle,
  onSave,
}: {
  open: boolean;
  current: string;
  onToggle: () => void;
  onSave: (typed: string) => void;
}) {
  const [input, setInput] = useState(current);
  return (
    <div class="server-row">
      <button type="button" class="link-btn" aria-expanded={open} onClick={onToggle}>
        服务器设置
      </button>
      <span class="server-current" title="当前连接的后端地址">
        {`当前：${current}`}
      </span>
      {open && (
        <div class="server-edit">
          <input
            type="text"
            aria-label="服务器地址"
            placeholder={`如 ${EXAMPLE_ADDRESS}`}
            value={input}
            onInput={(event) => setInput(event.currentTarget.value)}
          />
          <button type="button" class="btn-ghost" onClick={() => onSave(input)}>
            保存
          </button>
        </div>
      )}
    </div>
  );
}
