import { useCallback, useEffect, useState } from 'preact/hooks';
import type { ClubSettings, InboxMessage, Project, User } from '../../core/records';
import { oneLineExcerpt } from '../../core/format';
import { clearSession } from '../../core/session';
import { fetchMe } from '../../core/api/accounts';
import { isDesktopShell, onNotificationActivated, showMessageBox } from '../../core/shell-bridge';
import { ErrorBoundary } from '../common/ErrorBoundary';
import { TabList } from '../common/TabList';
import { Toast } from '../common/Toast';
import { UnsavedWorkProvider, useUnsavedWorkGuard } from '../common/unsavedWork';
import { useLoad } from '../common/useLoad';
import { useUrlOpener } from '../common/useUrlOpener';
import { HomeHeader } from './HomeHeader';
import { InboxPanel } from './InboxPanel';
import { useInbox } from './useInbox';
import { useNoticeAlerts } from './useNoticeAlerts';
import {
  AiAssistantView,
  EvaluationView,
  LibraryView,
  ProfileView,
  ProjectDetailView,
  UploadWizard,
} from './hostedViews';

export type HomeTabKey = 'library' | 'ai' | 'zongce' | 'me';

export const HOME_TABS: readonly { key: HomeTabKey; label: string }[] = [
  { key: 'library', label: '作品库' },
  { key: 'ai', label: 'AI 助手' },
  { key: 'zongce', label: '综测' },
  { key: 'me', label: '我的' },
];

export const INBOX_POLL_MS = 60000;

export const FEEDBACK_ADDRESS: string = __FEEDBACK_ADDRESS__;

/** The frame a signed-in member works in: header, inbox, tab bar and the chosen tab's screen. */
export function HomeShell({
  user,
  settings,
  onRefreshSettings,
  onLogout,
}: {
  user: User;
  settings: ClubSettings | null;
  onRefreshSettings: () => void;
  onLogout: () => void;
}) {
  const [activeTab, setActiveTab] = useState<HomeTabKey>('library');
  const [openProjectId, setOpenProjectId] = useState<number | null>(null);
  const [uploading, setUploading] = useState(false);
  const [inboxOpen, setInboxOpen] = useState(false);
  const [expandedMessageId, setExpandedMessageId] = useState<number | null>(null);
  // The library list starts the keyboard in its search box after signing in and after leaving a
  // work or the wizard; a tab chosen keeps the focus on the tab.
  const [focusLibrarySearch, setFocusLibrarySearch] = useState(true);
  const { inbox, refresh: refreshInbox, markRead } = useInbox(INBOX_POLL_MS);
  useNoticeAlerts(inbox);
  // A failed refresh keeps the record the shell was given.
  const me = useLoad(fetchMe, []).data ?? user;

  const openInbox = useCallback(() => {
    setInboxOpen(true);
    setExpandedMessageId(null);
    refreshInbox();
  }, [refreshInbox]);

  function toggleInbox() {
    if (inboxOpen) setInboxOpen(false);
    else openInbox();
  }

  // A desktop notification of new notices, activated, leads to them.
  useEffect(() => onNotificationActivated(openInbox), [openInbox]);

  function openMessage(message: InboxMessage) {
    setExpandedMessageId((current) => (current === message.id ? null : message.id));
    markRead(message);
  }

  const [openFailedText, openUrl] = useUrlOpener();

  /** Hands the feedback mail link to the system's mail program. */
  function openFeedbackMail() {
    const link = `mailto:${FEEDBACK_ADDRESS}`;
    if (isDesktopShell()) {
      openUrl(link);
    } else {
      window.location.href = link;
    }
  }

  // Typed work in a form of the tab (the upload wizard, a claim) is never left unasked.
  const { guard, dialog: discardDialog } = useUnsavedWorkGuard();

  function signOut() {
    guard.confirmLeave(() => {
      clearSession();
      onLogout();
    });
  }

  function chooseTab(key: HomeTabKey) {
    const show = () => {
      setActiveTab(key);
      setOpenProjectId(null);
      setFocusLibrarySearch(false);
    };
    // The chosen tab again keeps its form (the wizard stays on "作品库").
    if (key === activeTab) show();
    else guard.confirmLeave(show);
  }

  function backToLibrary() {
    setOpenProjectId(null);
    setUploading(false);
    setFocusLibrarySearch(true);
  }

  function openProjectFromElsewhere(id: number) {
    setActiveTab('library');
    setOpenProjectId(id);
    setUploading(false);
  }

  function uploadFinished(project: Project) {
    backToLibrary();
    showUploadNotice(project.title);
  }

  const activeLabel = HOME_TABS.find((tab) => tab.key === activeTab)?.label;

  return (
    <UnsavedWorkProvider value={guard}>
      <div class="home-wrap">
        <HomeHeader
          settings={settings}
          me={me}
          unread={inbox?.unread ?? 0}
          feedbackAddress={FEEDBACK_ADDRESS}
          onToggleInbox={toggleInbox}
          onFeedback={openFeedbackMail}
          onSignOut={signOut}
        />
        {inboxOpen && (
          <InboxPanel
            inbox={inbox}
            expandedMessageId={expandedMessageId}
            feedbackAddress={FEEDBACK_ADDRESS}
            onOpenMessage={openMessage}
            onClose={() => setInboxOpen(false)}
          />
        )}
        <nav class="tab-nav" aria-label="主导航">
          <TabList
            tabs={HOME_TABS}
            active={activeTab}
            onChoose={chooseTab}
            listClass="tab-bar"
            tabClass="tab-item"
            label="主导航"
          />
        </nav>
        <main class="tab-main">
          <div class="tab-body" role="tabpanel" aria-label={activeLabel}>
            {/* A new screen in the tab gets a fresh boundary, so leaving a failed one clears it. */}
            <ErrorBoundary key={`${activeTab}/${uploading ? 'upload' : openProjectId}`}>
              {activeTab === 'library' &&
                (uploading ? (
                  <UploadWizard onDone={uploadFinished} onCancel={backToLibrary} />
                ) : openProjectId === null ? (
                  <LibraryView
                    onOpenProject={setOpenProjectId}
                    onUpload={() => setUploading(true)}
                    focusSearch={focusLibrarySearch}
                  />
                ) : (
                  <ProjectDetailView
                    projectId={openProjectId}
                    studentId={me.student_id ?? null}
                    onBack={backToLibrary}
                    onOpenProject={setOpenProjectId}
                  />
                ))}
              {activeTab === 'ai' && <AiAssistantView onOpenProject={openProjectFromElsewhere} />}
              {activeTab === 'zongce' && <EvaluationView me={me} />}
              {activeTab === 'me' && (
                <ProfileView
                  me={me}
                  settings={settings}
                  onSettingsSaved={onRefreshSettings}
                  onOpenProject={openProjectFromElsewhere}
                />
              )}
            </ErrorBoundary>
          </div>
        </main>
        <Toast text={openFailedText} />
      </div>
      {discardDialog}
    </UnsavedWorkProvider>
  );
}

// A long title would make the native box taller than the screen and put its button out of reach.
const NOTICE_TITLE_MAX = 60;

function showUploadNotice(title: string) {
  const shown = oneLineExcerpt(title, NOTICE_TITLE_MAX);
  showMessageBox(`「${shown}」已提交，进入待审核状态，审核通过后将在作品库展示`);
}
