import { DOWNLOAD_LOG_PAGE_SIZE } from '../../../core/api/downloads';
import type { DownloadLogEntry } from '../../../core/records';
import { PageSwitcher } from '../../common/PageSwitcher';
import { LoadedList } from '../../common/LoadedList';
import { ItemLine, ProfileItem, ReqUser } from '../ProfileItem';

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
      <PageSwitcher
        label="日志分页"
        page={page}
        total={total}
        pageSize={DOWNLOAD_LOG_PAGE_SIZE}
        onPage={onPage}
      />
    </>
  );
}
