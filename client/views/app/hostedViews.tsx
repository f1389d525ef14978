import type { ComponentProps, FunctionComponent } from 'preact';
import type { ClubSettings, Project, User } from '../../core/records';
import { LibraryView } from '../library/LibraryView';
import { NotYetAvailable } from './NotYetAvailable';

/**
 * The screens the home frame hosts in its tabs, with the inputs it hands them. Screens that are
 * not built yet show the honest placeholder.
 */

export { LibraryView };
export type LibraryViewProps = ComponentProps<typeof LibraryView>;

export interface ProjectDetailViewProps {
  projectId: number;
  studentId: string | null;
  onBack: () => void;
  onOpenProject: (id: number) => void;
}

export interface UploadWizardProps {
  onDone: (project: Project) => void;
  onCancel: () => void;
}

export interface AiAssistantViewProps {
  onOpenProject: (id: number) => void;
}

export interface EvaluationViewProps {
  me: User;
}

export interface ProfileViewProps {
  me: User;
  settings: ClubSettings | null;
  onSettingsSaved: () => void;
  onOpenProject: (id: number) => void;
}

export const ProjectDetailView: FunctionComponent<ProjectDetailViewProps> = NotYetAvailable;
export const UploadWizard: FunctionComponent<UploadWizardProps> = NotYetAvailable;
export const AiAssistantView: FunctionComponent<AiAssistantViewProps> = NotYetAvailable;
export const EvaluationView: FunctionComponent<EvaluationViewProps> = NotYetAvailable;
export const ProfileView: FunctionComponent<ProfileViewProps> = NotYetAvailable;
