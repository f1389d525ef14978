import { act, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import type { AssistantReply } from '../../core/records';
import {
  deferred,
  unreachable,
  useFakeServer,
  type FakeReply,
} from '../../test-support/fakeServer';
import { restoreNetworkStatus, setNetworkStatus } from '../../test-support/network';
import { AiAssistantView } from './AiAssistantView';

const server = useFakeServer();
const CHAT = 'POST /api/ai/chat';

const reply = (overrides: Partial<AssistantReply> = {}): FakeReply => ({
  body: { reply: '可以参考下面的作品', references: [], ...overrides },
});

function show() {
  const onOpenProject = vi.fn();
  render(<AiAssistantView onOpenProject={onOpenProject} />);
  return { onOpenProject, field: screen.getByRole('textbox', { name: '问题' }) };
}

const sentQuestions = () => server.requestsTo(CHAT).map((request) => request.body);

describe('AiAssistantView', () => {
  afterEach(() => restoreNetworkStatus());

  it('a suggestion chip sends its text and drops what was typed', async () => {
    server.on(CHAT, reply());
    const { field } = show();
    await userEvent.type(field, '没发出去的字');
    await userEvent.click(screen.getByRole('button', { name: '视觉分拣怎么入门' }));
    expect(field).toHaveValue('');
    expect(await screen.findByText('可以参考下面的作品')).toBeInTheDocument();
    expect(sentQuestions()).toEqual([{ message: '视觉分拣怎么入门' }]);
    expect(screen.queryByRole('button', { name: '我想做搬运机械臂' })).toBeNull();
  });

  it('Enter sends the trimmed question; Shift+Enter, composition and blank input do not', async () => {
    server.on(CHAT, reply());
    const { field } = show();
    const send = screen.getByRole('button', { name: '发送' });

    await userEvent.type(field, '   ');
    expect(send).toBeDisabled();
    fireEvent.keyDown(field, { key: 'Enter' });

    await userEvent.clear(field);
    await userEvent.type(field, '  机械臂  ');
    fireEvent.keyDown(field, { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(field, { key: 'Enter', isComposing: true });
    fireEvent.keyDown(field, { key: 'Enter', keyCode: 229 });
    expect(sentQuestions()).toEqual([]);

    const enter = fireEvent.keyDown(field, { key: 'Enter' });
    expect(enter).toBe(false);
    await screen.findByText('可以参考下面的作品');
    expect(sentQuestions()).toEqual([{ message: '机械臂' }]);
  });

  it('one question at a time: the waiting row shows and the controls are disabled', async () => {
    const answer = deferred<FakeReply>();
    server.on(CHAT, () => answer.promise);
    const { field } = show();
    await userEvent.type(field, '底盘');
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(await screen.findByText('正在检索项目库…')).toBeInTheDocument();
    expect(field).toBeDisabled();
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
    fireEvent.input(field, { target: { value: '第二个' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await act(async () => answer.resolve(reply()));
    await waitFor(() => expect(screen.queryByText('正在检索项目库…')).toBeNull());
    expect(sentQuestions()).toHaveLength(1);
    expect(field).toBeEnabled();
  });

  it('a failure stays in the conversation in the danger colour; the next success clears the bar', async () => {
    server.on(CHAT, { status: 503, body: { detail: 'x' } });
    const { field } = show();
    await userEvent.type(field, '第一问{Enter}');
    const bar = await screen.findByRole('alert');
    expect(bar).toHaveTextContent('⚠ 服务器开小差了，请稍后重试');
    const failed = screen
      .getAllByText('服务器开小差了，请稍后重试')
      .find((element) => element.classList.contains('ai-reply'));
    expect(failed).toHaveClass('ai-reply-failed');

    server.on(CHAT, reply({ reply: '第二问的回答' }));
    await userEvent.type(field, '第二问{Enter}');
    await screen.findByText('第二问的回答');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(failed).toBeInTheDocument();
    expect(screen.getByText('第二问的回答')).not.toHaveClass('ai-reply-failed');
  });

  it.each([
    { online: false, icon: '📶', text: '网络已断开' },
    { online: true, icon: '⚠', text: '连不上服务器' },
  ])('the error bar shows $icon when online is $online', async ({ online, icon, text }) => {
    setNetworkStatus(online);
    server.on(CHAT, unreachable);
    const { field } = show();
    await userEvent.type(field, '问题{Enter}');
    const bar = await screen.findByRole('alert');
    expect(bar.textContent?.startsWith(icon)).toBe(true);
    expect(bar).toHaveTextContent(text);
  });

  it('an answer that is not an assistant reply counts as a failure with the fallback text', async () => {
    server.on(CHAT, { body: { answer: 'wrong shape' } });
    const { field } = show();
    await userEvent.type(field, '问题{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent('服务繁忙，稍后再试');
  });

  it('reference cards open their work; absent references and awards show nothing', async () => {
    server.on(
      CHAT,
      reply({
        references: [
          { id: 3, title: '矿石抓取机械臂', award_level: '二等奖', reason: '标题中提到「机械臂」' },
          { id: 5, title: '搬运小车', award_level: null, reason: '简介中提到「搬运」' },
        ],
      }),
    );
    const { field, onOpenProject } = show();
    await userEvent.type(field, '机械臂{Enter}');
    const card = await screen.findByRole('button', { name: /矿石抓取机械臂/ });
    expect(card).toHaveTextContent('二等奖');
    expect(screen.getByText('参考作品')).toBeInTheDocument();
    expect(
      screen.getByRole('button', { name: /搬运小车/ }).querySelector('.ai-ref-award'),
    ).toBeNull();
    await userEvent.click(card);
    expect(onOpenProject).toHaveBeenCalledWith(3);

    server.on(CHAT, { body: { reply: '没有找到' } });
    await userEvent.type(field, '食堂{Enter}');
    await screen.findByText('没有找到');
    expect(screen.getAllByText('参考作品')).toHaveLength(1);
  });

  it('the field takes at most 2000 characters', () => {
    const { field } = show();
    expect(field).toHaveAttribute('maxLength', '2000');
  });
});
