import type { ComponentProps, FunctionComponent } from 'preact';
import type { ClubSettings, User } from '../../core/records';
import { AiAssistantView } from '../assistant/AiAssistantView';
import { EvaluationView } from '../evaluation/EvaluationView';
import { ProjectDetailView } from '../detail/ProjectDetailView';
import { LibraryView } from '../library/LibraryView';
import { UploadWizard } from '../upload/UploadWizard';
import { NotYetAvailable } from './NotYetAvailable';

/**
 * The screens the home frame hosts in its tabs, with the inputs it hands them. Screens that are
 * not built yet show the honest placeholder.
 */

export { LibraryView };
export type LibraryViewProps = ComponentProps<typeof LibraryView>;
export { ProjectDetailView };
export type ProjectDetailViewProps = ComponentProps<typeof ProjectDetailView>;
export { UploadWizard };
export type UploadWizardProps = ComponentProps<typeof UploadWizard>;

export { AiAssistantView };
export type AiAssistantViewProps = ComponentProps<typeof AiAssistantView>;

export { EvaluationView };
export type EvaluationViewProps = ComponentProps<typeof EvaluationView>;

export interface ProfileViewProps {
  me: User;
  settings: ClubSettings | null;
  onSettingsSaved: () => void;
  onOpenProject: (id: number) => void;
}

export const ProfileView: FunctionComponent<ProfileViewProps> = NotYetAvailable;
