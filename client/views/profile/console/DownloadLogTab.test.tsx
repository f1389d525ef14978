import { screen, within } from '@testing-library/preact';
import userEvent from '@testing-library/user-event';
import { useFakeServer } from '../../../test-support/fakeServer';
import { someLogEntries } from '../../../test-support/records';
import {
  ROUTES,
  consolePanel,
  consoleTab,
  serveProfile,
  settle,
  showProfile,
} from '../testing/profileKit';

const server = useFakeServer();

async function openLogs() {
  showProfile();
  await settle();
  await userEvent.click(consoleTab('下载日志'));
  await settle();
}

describe('download log', () => {
  it('names each entry by file, else granule, else 文件, with "—" for what is missing', async () => {
    const [withFile, withGranule, bare] = someLogEntries(3);
    serveProfile(server, {
      logs: [
        withFile,
        { ...withGranule, file_name: null },
        { ...bare, file_name: '', granule_title: null, project_title: null, username: null },
      ],
    });
    await openLogs();
    const rows = consolePanel().querySelectorAll('.profile-item');
    expect(rows[0]).toHaveTextContent('文件1.pdf 下载人：lin');
    expect(rows[1]).toHaveTextContent('底盘设计 下载人：lin');
    expect(rows[1]).toHaveTextContent('作品：视觉分拣小车 · 颗粒：底盘设计');
    expect(rows[2]).toHaveTextContent('文件 下载人：—');
    expect(rows[2]).toHaveTextContent('作品：— · 颗粒：—');
  });

  it('shows the empty text for an empty log', async () => {
    serveProfile(server);
    await openLogs();
    expect(screen.getByText('暂无下载记录，作品被下载后会在这里留痕')).toBeInTheDocument();
  });

  it('20 entries need no pager', async () => {
    serveProfile(server, { logs: someLogEntries(20), logTotal: 20 });
    await openLogs();
    expect(screen.queryByRole('navigation')).toBeNull();
  });

  it('45 entries page by 20 over three pages; the page survives a change of tab', async () => {
    serveProfile(server, { logs: someLogEntries(20), logTotal: 45 });
    server.on(ROUTES.logs(2), { body: { items: someLogEntries(20, 21), total: 45 } });
    server.on(ROUTES.logs(3), { body: { items: someLogEntries(5, 41), total: 45 } });
    await openLogs();
    const pager = () => screen.getByRole('navigation');
    const button = (name: string) => within(pager()).getByRole('button', { name });
    expect(pager()).toHaveTextContent('1 / 3');
    expect(button('上一页')).toBeDisabled();
    await userEvent.click(button('下一页'));
    await settle();
    await userEvent.click(button('下一页'));
    await settle();
    expect(pager()).toHaveTextContent('3 / 3');
    expect(button('下一页')).toBeDisabled();
    expect(consolePanel().querySelectorAll('.profile-item')).toHaveLength(5);

    await userEvent.click(consoleTab(/解锁审批/));
    await settle();
    await userEvent.click(consoleTab('下载日志'));
    await settle();
    expect(pager()).toHaveTextContent('3 / 3');
    expect(server.requestsTo(ROUTES.logs(3))).toHaveLength(2);
  });
});
