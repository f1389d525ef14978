import type { DownloadLogEntry } from '../../../core/records';
import { PageSwitcher } from '../../common/PageSwitcher';
import { LoadedList } from '../LoadedList';
import { ItemLine, ProfileItem, ReqUser } from '../ProfileItem';

/** The server's page size of the download log. */
export const LOG_PAGE_SIZE = 20;

/** "下载日志": who downloaded which file, newest first, 20 to a page. */
export function DownloadLogTab({
  entries,
  total,
  page,
  quiet,
  onPage,
}: {
  entries: DownloadLogEntry[] | undefined;
  total: number;
  page: number;
  quiet: boolean;
  onPage: (page: number) => void;
}) {
  const pages = Math.ceil(total / LOG_PAGE_SIZE);
  return (
    <>
      <LoadedList
        items={entries}
        quiet={quiet}
        emptyText="暂无下载记录，作品被下载后会在这里留痕"
        row={(entry) => (
          <ProfileItem
            key={entry.id}
            title={
              <>
                {entry.file_name || entry.granule_title || '文件'}{' '}
                <ReqUser>{`下载人：${entry.username || '—'}`}</ReqUser>
              </>
            }
            time={entry.created_at}
          >
            <ItemLine>
              {`作品：${entry.project_title || '—'} · 颗粒：${entry.granule_title || '—'}`}
            </ItemLine>
          </ProfileItem>
        )}
      />
      {total > LOG_PAGE_SIZE && (
        <PageSwitcher label="日志分页" page={page} pages={pages} onPage={onPage} />
      )}
    </>
  );
}
