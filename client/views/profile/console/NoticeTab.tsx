import { describeError } from '../../../core/api-client';
import { trimText } from '../../../core/format';
import type { InboxMessage, User } from '../../../core/records';
import { sendMessage } from '../../../core/api/messages';
import { LoadedList } from '../../common/LoadedList';
import { ItemLine, ProfileItem, ReqUser } from '../ProfileItem';
import type { ConsoleTools } from './consoleTools';
import { Field, TextField } from '../../common/Field';

/** The notice being written; kept by the console so that it survives a change of tab. */
export interface NoticeDraft {
  /** `all`, or the chosen member's id as text. */
  recipient: string;
  title: string;
  body: string;
}

export const EMPTY_NOTICE: NoticeDraft = { recipient: 'all', title: '', body: '' };

/** Who a sent notice went to: everyone, a member still listed, or the bare id of one who is not. */
export function recipientName(recipientId: number | null | undefined, recipients: User[]): string {
  if (recipientId === null || recipientId === undefined) return '全体';
  return recipients.find((member) => member.id === recipientId)?.username ?? `#${recipientId}`;
}

/** "发通知": a notice to one member or to all, and the notices sent so far. */
export function NoticeTab({
  me,
  recipients,
  sentNotices,
  quiet,
  draft,
  onDraftChange,
  tools,
}: {
  me: User;
  recipients: User[] | undefined;
  sentNotices: InboxMessage[] | undefined;
  quiet: boolean;
  draft: NoticeDraft;
  onDraftChange: (change: (draft: NoticeDraft) => NoticeDraft) => void;
  tools: ConsoleTools;
}) {
  const edit = (field: keyof NoticeDraft) => (value: string) =>
    onDraftChange((held) => ({ ...held, [field]: value }));
  const title = trimText(draft.title);
  const body = trimText(draft.body);
  const ready = title !== '' && body !== '';

  const send = () => {
    if (tools.busy || !ready) return;
    const sent = draft;
    const recipientId = sent.recipient === 'all' ? null : Number(sent.recipient);
    void tools.run(async () => {
      try {
        await sendMessage(recipientId, title, body);
      } catch (failure) {
        tools.toast(describeError(failure, '发送失败，请重试'));
        return;
      }
      tools.toast(recipientId === null ? '已发送给全体成员' : '已发送');
      // Only what was sent is cleared: anything typed meanwhile stays.
      onDraftChange((held) => ({
        ...held,
        title: held.title === sent.title ? '' : held.title,
        body: held.body === sent.body ? '' : held.body,
      }));
      await tools.reload();
    });
  };

  return (
    <>
      <form
        class="msg-form"
        onSubmit={(event) => {
          event.preventDefault();
          send();
        }}
      >
        <Field
          label="收件人"
          control={(id) => (
            <select
              id={id}
              value={draft.recipient}
              onChange={(event) => edit('recipient')(event.currentTarget.value)}
            >
              <option value="all">全体成员（广播）</option>
              {(recipients ?? [])
                .filter((member) => member.id !== me.id)
                .map((member) => (
                  <option key={member.id} value={String(member.id)}>
                    {member.username + (member.student_id ? `（${member.student_id}）` : '')}
                  </option>
                ))}
            </select>
          )}
        />
        <TextField
          label="标题"
          maxLength={128}
          placeholder="如：本周六社团活动通知"
          value={draft.title}
          onInput={edit('title')}
        />
        <Field
          label="正文"
          control={(id) => (
            <textarea
              id={id}
              class="msg-body-input"
              rows={4}
              maxLength={4000}
              placeholder="发给成员的消息内容，成员登录后可在右上角「信箱」看到"
              value={draft.body}
              onInput={(event) => edit('body')(event.currentTarget.value)}
            />
          )}
        />
        <div>
          <button type="submit" class="btn-primary btn-small" disabled={tools.busy || !ready}>
            {tools.busy ? '发送中…' : '发送'}
          </button>
        </div>
      </form>
      <h3 class="msg-sent-title">{`已发消息（${sentNotices?.length ?? 0}）`}</h3>
      <LoadedList
        items={sentNotices}
        quiet={quiet}
        emptyText="还没有发过消息"
        row={(notice) => (
          <ProfileItem
            key={notice.id}
            title={
              <>
                {notice.title}{' '}
                <ReqUser>{`收件人：${recipientName(notice.recipient_id, recipients ?? [])}`}</ReqUser>
              </>
            }
            time={notice.created_at}
          >
            <ItemLine>{notice.body}</ItemLine>
          </ProfileItem>
        )}
      />
    </>
  );
}
