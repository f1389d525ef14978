import { accountRoutes } from './accounts.js';
import { settingsRoutes } from './settings.js';
import { messageRoutes } from './messages.js';
import { assistantRoutes } from './assistant.js';
import { projectRoutes } from './projects.js';
import { unlockRoutes } from './unlock.js';
import { downloadRoutes } from './downloads.js';
import { ruleRoutes } from './evaluation-rules.js';
import { claimRoutes } from './evaluation-claims.js';
import { counselorRoutes } from './counselors.js';
import { privacyRoutes } from './privacy.js';

export const apiRoutes = [
  ...accountRoutes,
  ...settingsRoutes,
  ...messageRoutes,
  ...assistantRoutes,
  ...projectRoutes,
  ...unlockRoutes,
  ...downloadRoutes,
  ...ruleRoutes,
  ...claimRoutes,
  ...counselorRoutes,
  ...privacyRoutes,
];
