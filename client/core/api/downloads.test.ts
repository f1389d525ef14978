// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { downloadGranuleFile, listDownloadLogs } from './downloads';

describe('download calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/granules/12/file', () => downloadGranuleFile(12), undefined, null],
    ['GET /api/download-logs?page=2', () => listDownloadLogs(2)],
  ]);
});
