import { act, render, screen } from '@testing-library/preact';
import type {
  ClubSettings,
  DownloadLogEntry,
  InboxMessage,
  Project,
  UnlockRequest,
  User,
} from '../../../core/records';
import type { FakeHandler, FakeServer } from '../../../test-support/fakeServer';
import { aUser } from '../../../test-support/records';
import { ProfileView } from '../ProfileView';

/** The routes of the page and its console. */
export const ROUTES = {
  myRequests: 'GET /api/unlock-requests',
  myUploads: 'GET /api/projects/mine',
  pendingUnlocks: 'GET /api/unlock-requests?status=pending',
  pendingWorks: 'GET /api/projects?status=pending&page_size=50',
  logs: (page: number) => `GET /api/download-logs?page=${page}`,
  recipients: 'GET /api/messages/recipients',
  sent: 'GET /api/messages/sent',
  members: 'GET /api/zongce/counselors',
} as const;

export const ADMIN = aUser({ id: 1, username: 'admin', is_admin: true, student_id: null });

const list = <T,>(items: T[]) => ({ body: items });
const page = <T,>(items: T[], total = items.length) => ({ body: { items, total } });

/** Answers every load of the page, empty unless given. */
export function serveProfile(
  server: FakeServer,
  {
    requests = [],
    uploads = [],
    pendingUnlocks = [],
    pendingWorks = [],
    logs = [],
    logTotal,
    recipients = [],
    sent = [],
    members = [],
  }: {
    requests?: UnlockRequest[];
    uploads?: Project[];
    pendingUnlocks?: UnlockRequest[];
    pendingWorks?: Project[];
    logs?: DownloadLogEntry[];
    logTotal?: number;
    recipients?: User[];
    sent?: InboxMessage[];
    members?: User[];
  } = {},
) {
  server.on(ROUTES.myRequests, list(requests));
  server.on(ROUTES.myUploads, page(uploads));
  server.on(ROUTES.pendingUnlocks, list(pendingUnlocks));
  server.on(ROUTES.pendingWorks, page(pendingWorks));
  server.on(ROUTES.logs(1), page(logs, logTotal));
  server.on(ROUTES.recipients, list(recipients));
  server.on(ROUTES.sent, list(sent));
  server.on(ROUTES.members, list(members));
}

export const failing: FakeHandler = { status: 500, body: { detail: 'boom' } };

/** Shows the page; `showSettings` hands it new club settings, as the home frame does. */
export function showProfile(me: User = ADMIN, settings: ClubSettings | null = null) {
  const onSettingsSaved = vi.fn();
  const onOpenProject = vi.fn();
  const page = (current: ClubSettings | null) => (
    <ProfileView
      me={me}
      settings={current}
      onSettingsSaved={onSettingsSaved}
      onOpenProject={onOpenProject}
    />
  );
  const { rerender } = render(page(settings));
  return {
    onSettingsSaved,
    onOpenProject,
    showSettings: (next: ClubSettings | null) => rerender(page(next)),
  };
}

/** Lets pending answers arrive and the page redraw. */
export async function settle() {
  for (let round = 0; round < 3; round += 1) {
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
  }
}

export const consoleTab = (name: string | RegExp) => screen.getByRole('tab', { name });
export const consolePanel = () => screen.getByRole('tabpanel');
export const toast = () => screen.queryByRole('status');
