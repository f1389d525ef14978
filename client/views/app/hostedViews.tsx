import type { FunctionComponent } from 'preact';
import type { ClubSettings, Project, User } from '../../core/records';
import { NotYetAvailable } from './NotYetAvailable';

/**
 * The screens the home frame hosts in its tabs, with the inputs it hands them. Screens that are
 * not built yet show the honest placeholder.
 */

export interface LibraryViewProps {
  onOpenProject: (id: number) => void;
  onUpload: () => void;
}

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

export const LibraryView: FunctionComponent<LibraryViewProps> = NotYetAvailable;
export const ProjectDetailView: FunctionComponent<ProjectDetailViewProps> = NotYetAvailable;
export const UploadWizard: FunctionComponent<UploadWizardProps> = NotYetAvailable;
export const AiAssistantView: FunctionComponent<AiAssistantViewProps> = NotYetAvailable;
export const EvaluationView: FunctionComponent<EvaluationViewProps> = NotYetAvailable;
export const ProfileView: FunctionComponent<ProfileViewProps> = NotYetAvailable;
