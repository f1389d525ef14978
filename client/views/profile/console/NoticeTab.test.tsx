import { screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { deferred, useFakeServer, type FakeReply } from '../../../test-support/fakeServer';
import { aMessage, aUser } from '../../../test-support/records';
import {
  ADMIN,
  ROUTES,
  consolePanel,
  consoleTab,
  serveProfile,
  settle,
  showProfile,
  toast,
} from '../testing/profileKit';
import { recipientName } from './NoticeTab';

const server = useFakeServer();

const MEMBERS = [
  ADMIN,
  aUser({ id: 3, username: 'chenhao', student_id: '2023001' }),
  aUser({ id: 4, username: 'liuyang', student_id: null }),
];

async function openNotices() {
  showProfile();
  await settle();
  await userEvent.click(consoleTab('发通知'));
  await settle();
}

const recipientBox = () => screen.getByRole('combobox', { name: '收件人' });
const titleField = () => screen.getByRole('textbox', { name: '标题' });
const bodyField = () => screen.getByRole('textbox', { name: '正文' });
const sendButton = () => screen.getByRole('button', { name: /发送/ });

describe('notices', () => {
  it('offers every member but the signed-in administrator, with student ids', async () => {
    serveProfile(server, { recipients: MEMBERS });
    await openNotices();
    const options = within(recipientBox()).getAllByRole('option');
    expect(
      options.map((option) => [option.textContent, (option as HTMLOptionElement).value]),
    ).toEqual([
      ['全体成员（广播）', 'all'],
      ['chenhao（2023001）', '3'],
      ['liuyang', '4'],
    ]);
  });

  it.each([
    { recipientId: null, name: '全体' },
    { recipientId: 3, name: 'chenhao' },
    { recipientId: 99, name: '#99' },
  ])('names recipient $recipientId as $name', ({ recipientId, name }) => {
    expect(recipientName(recipientId, MEMBERS)).toBe(name);
  });

  it('lists the sent notices with their recipients', async () => {
    serveProfile(server, {
      recipients: MEMBERS,
      sent: [
        aMessage({ id: 1, title: '放假', recipient_id: null }),
        aMessage({ id: 2, title: '补交材料', recipient_id: 3 }),
        aMessage({ id: 3, title: '旧通知', recipient_id: 99 }),
      ],
    });
    await openNotices();
    expect(screen.getByRole('heading', { name: '已发消息（3）' })).toBeInTheDocument();
    const rows = consolePanel().querySelectorAll('.profile-item');
    expect([...rows].map((row) => row.querySelector('.req-user')?.textContent)).toEqual([
      '收件人：全体',
      '收件人：chenhao',
      '收件人：#99',
    ]);
  });

  it('keeps 发送 disabled while the title or the body holds only spaces', async () => {
    serveProfile(server, { recipients: MEMBERS });
    await openNotices();
    expect(sendButton()).toBeDisabled();
    await userEvent.type(titleField(), '   ');
    await userEvent.type(bodyField(), '正文');
    expect(sendButton()).toBeDisabled();
    await userEvent.type(titleField(), '标题');
    expect(sendButton()).toBeEnabled();
    expect(titleField()).toHaveAttribute('maxlength', '128');
    expect(bodyField()).toHaveAttribute('maxlength', '4000');
  });

  it('a broadcast empties title and body, keeps the choice and reloads the sent list', async () => {
    serveProfile(server, { recipients: MEMBERS });
    server.on('POST /api/messages', { status: 201, body: {} });
    await openNotices();
    await userEvent.type(titleField(), ' 放假通知 ');
    await userEvent.type(bodyField(), '元旦停训');
    serveProfile(server, { recipients: MEMBERS, sent: [aMessage({ title: '放假通知' })] });
    server.on('POST /api/messages', { status: 201, body: {} });
    await userEvent.click(sendButton());
    await settle();
    expect(server.requestsTo('POST /api/messages')[0].body).toEqual({
      recipient_id: null,
      title: '放假通知',
      body: '元旦停训',
    });
    expect(toast()).toHaveTextContent('已发送给全体成员');
    expect(recipientBox()).toHaveDisplayValue('全体成员（广播）');
    expect(titleField()).toHaveValue('');
    expect(bodyField()).toHaveValue('');
    expect(screen.getByRole('heading', { name: '已发消息（1）' })).toBeInTheDocument();
  });

  it('a notice to one member says 已发送; a failure keeps the texts, which survive a change of tab', async () => {
    serveProfile(server, { recipients: MEMBERS });
    const answer = deferred<FakeReply>();
    server.on('POST /api/messages', () => answer.promise);
    await openNotices();
    await userEvent.selectOptions(recipientBox(), '4');
    await userEvent.type(titleField(), '补交');
    await userEvent.type(bodyField(), '请补交材料');
    await userEvent.click(sendButton());
    expect(sendButton()).toHaveTextContent('发送中…');
    answer.resolve({ status: 500, body: {} });
    await settle();
    expect(toast()).toHaveTextContent('服务器开小差了，请稍后重试');
    expect(server.requestsTo('POST /api/messages')[0].body).toMatchObject({ recipient_id: 4 });

    await userEvent.click(consoleTab(/解锁审批/));
    await settle();
    await userEvent.click(consoleTab('发通知'));
    await settle();
    expect(recipientBox()).toHaveValue('4');
    expect(titleField()).toHaveValue('补交');
    expect(bodyField()).toHaveValue('请补交材料');

    server.on('POST /api/messages', { status: 201, body: {} });
    const sentLoads = server.requestsTo(ROUTES.sent).length;
    await userEvent.click(sendButton());
    await settle();
    expect(toast()).toHaveTextContent(/^已发送$/);
    expect(server.requestsTo(ROUTES.sent)).toHaveLength(sentLoads + 1);
  });
});
