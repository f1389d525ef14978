// The comprehensive-evaluation catalogue: read by everyone signed in, kept by administrators.
import { currentUser, requireAdmin } from '../auth/access.js';
import { HttpError, json, noContent } from '../http/reply.js';
import { checkBody, invalid, issue, pathId } from '../http/validation.js';
import { ruleRecord } from '../store/records.js';
import { takeId } from '../store/state.js';

const RULE_FIELDS = {
  category: { type: 'string', required: true, trim: true, nonEmpty: true },
  name: { type: 'string', required: true, trim: true, nonEmpty: true },
  detail: { type: 'string', nullable: true, trim: true },
  points: { type: 'number', required: true, min: 0 },
  note: { type: 'string', nullable: true, trim: true },
};

function emptyAsNull(text) {
  return text ? text : null;
}

function findRule(ctx) {
  const id = pathId(ctx.params);
  const rule = ctx.state.rules.find((r) => r.id === id);
  if (!rule) throw new HttpError(404, '细则不存在');
  return rule;
}

function listRules(ctx) {
  currentUser(ctx);
  return json(ctx.state.rules.map(ruleRecord));
}

async function createRule(ctx) {
  requireAdmin(ctx);
  const values = checkBody(await ctx.json(), RULE_FIELDS);
  const rule = {
    id: takeId(ctx.state, 'rules'),
    category: values.category,
    name: values.name,
    detail: emptyAsNull(values.detail),
    note: emptyAsNull(values.note),
    points: values.points,
    is_active: true,
  };
  ctx.state.rules.push(rule);
  return json(ruleRecord(rule), 201);
}

// Either the whole rule, or {"is_active": true} alone to bring a deactivated rule back.
async function updateRule(ctx) {
  requireAdmin(ctx);
  const rule = findRule(ctx);
  const body = await ctx.json();
  if (body && typeof body === 'object' && Object.keys(body).length === 1 && 'is_active' in body) {
    if (body.is_active !== true) {
      throw invalid([
        issue(
          'literal_error',
          ['body', 'is_active'],
          '只能设为 true，停用请使用删除',
          body.is_active,
        ),
      ]);
    }
    rule.is_active = true;
    return json(ruleRecord(rule));
  }
  const values = checkBody(body, RULE_FIELDS);
  Object.assign(rule, {
    category: values.category,
    name: values.name,
    detail: emptyAsNull(values.detail),
    note: emptyAsNull(values.note),
    points: values.points,
  });
  return json(ruleRecord(rule));
}

function deactivateRule(ctx) {
  requireAdmin(ctx);
  findRule(ctx).is_active = false;
  return noContent();
}

export const ruleRoutes = [
  ['GET', '/api/zongce/rules', listRules],
  ['POST', '/api/zongce/rules', createRule],
  ['PUT', '/api/zongce/rules/:id', updateRule],
  ['DELETE', '/api/zongce/rules/:id', deactivateRule],
];
