// @vitest-environment node
import { aFile, itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { deleteLogo, fetchSettings, saveSettings, uploadLogo } from './settings';

describe('settings calls', () => {
  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/settings', () => fetchSettings()],
    [
      'PUT /api/settings',
      () => saveSettings({ club_name: '齿轮社', theme_color: '#1A73E8', welcome_text: ' 欢迎 ' }),
      { club_name: '齿轮社', theme_color: '#1A73E8', welcome_text: ' 欢迎 ' },
    ],
    [
      'POST /api/settings/logo',
      () => uploadLogo(aFile('png', 'logo.png')),
      [['file', { fileName: 'logo.png', text: 'png' }]],
      null,
    ],
    ['DELETE /api/settings/logo', () => deleteLogo()],
  ]);
});
