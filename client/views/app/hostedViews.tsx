import type { ComponentProps } from 'preact';
import { AiAssistantView } from '../assistant/AiAssistantView';
import { EvaluationView } from '../evaluation/EvaluationView';
import { ProjectDetailView } from '../detail/ProjectDetailView';
import { LibraryView } from '../library/LibraryView';
import { ProfileView } from '../profile/ProfileView';
import { UploadWizard } from '../upload/UploadWizard';

/** The screens the home frame hosts in its tabs, with the inputs it hands them. */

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

export { ProfileView };
export type ProfileViewProps = ComponentProps<typeof ProfileView>;
