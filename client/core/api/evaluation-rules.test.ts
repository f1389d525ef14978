// @vitest-environment node
import { itSendsWithTheToken, useSentRequests } from '../testing/sent-requests';
import { createRule, deactivateRule, listRules, updateRule } from './evaluation-rules';

describe('evaluation rule calls', () => {
  const rule = {
    category: ' 学业学术 ',
    name: ' 国家级一等奖 ',
    detail: ' \u3000',
    points: 12.5,
    note: '',
  };
  const trimmedRule = { category: '学业学术', name: '国家级一等奖' };

  itSendsWithTheToken(useSentRequests(), [
    ['GET /api/zongce/rules', () => listRules()],
    ['POST /api/zongce/rules', () => createRule(rule), { ...trimmedRule, points: 12.5 }],
    [
      'POST /api/zongce/rules',
      () => createRule({ ...rule, detail: ' 以证书为准 ', note: '附证书' }),
      { ...trimmedRule, detail: '以证书为准', points: 12.5, note: '附证书' },
    ],
    [
      'PUT /api/zongce/rules/3',
      () => updateRule(3, rule),
      { ...trimmedRule, detail: null, points: 12.5, note: null },
    ],
    ['PUT /api/zongce/rules/3', () => updateRule(3, { is_active: true }), { is_active: true }],
    ['DELETE /api/zongce/rules/3', () => deactivateRule(3)],
  ]);
});
