import { apiDelete, apiGet, apiPost, apiPut } from '../api-client';
import type { ClubSettings } from '../records';
import { checked, isClubSettings } from '../record-checks';
import { recordOf, statusOnly } from './answers';

export const fetchSettings = async () =>
  checked(isClubSettings, await recordOf(apiGet<ClubSettings>('/api/settings')));

export interface SettingsInput {
  club_name: string;
  theme_color: string;
  welcome_text: string;
}

/** Saves name, colour and welcome text as given (the admin console trims them). */
export function saveSettings(input: SettingsInput): Promise<void> {
  const { club_name, theme_color, welcome_text } = input;
  return statusOnly(apiPut('/api/settings', { club_name, theme_color, welcome_text }));
}

/** Uploads a new club logo as the single file part `file`. */
export function uploadLogo(file: File): Promise<void> {
  const form = new FormData();
  form.append('file', file, file.name);
  return statusOnly(apiPost('/api/settings/logo', form));
}

export const deleteLogo = () => statusOnly(apiDelete('/api/settings/logo'));
