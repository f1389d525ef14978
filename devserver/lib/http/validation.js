// Validation failures answer 422 with a list of entries shaped like FastAPI's, so clients meet the
// same "detail is a list" case they meet on the real club server.
import { HttpError } from './reply.js';

export function invalid(entries) {
  return new HttpError(422, entries);
}

export function issue(type, loc, msg, input = null) {
  return { type, loc, msg, input };
}

const CHECKS = {
  string: (v) => typeof v === 'string',
  integer: (v) => Number.isInteger(v),
  number: (v) => typeof v === 'number' && Number.isFinite(v),
  boolean: (v) => typeof v === 'boolean',
};

const TYPE_MESSAGES = {
  string: ['string_type', '应为文本'],
  integer: ['int_type', '应为整数'],
  number: ['float_type', '应为数字'],
  boolean: ['bool_type', '应为布尔值'],
};

// Reads a JSON object body against {name: {type, required, nullable, trim, nonEmpty}} and answers
// the checked values; every problem is reported at once.
export function checkBody(body, fields) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw invalid([issue('model_attributes_type', ['body'], '请求体应为 JSON 对象', body ?? null)]);
  }
  const values = {};
  const problems = [];
  for (const [name, rule] of Object.entries(fields)) {
    const loc = ['body', name];
    const present = Object.hasOwn(body, name);
    let value = body[name];
    if (!present || value === undefined) {
      if (rule.required) problems.push(issue('missing', loc, '字段必填'));
      continue;
    }
    if (value === null) {
      if (rule.nullable) values[name] = null;
      else problems.push(issue(TYPE_MESSAGES[rule.type][0], loc, '不能为空', null));
      continue;
    }
    if (!CHECKS[rule.type](value)) {
      const [type, msg] = TYPE_MESSAGES[rule.type];
      problems.push(issue(type, loc, msg, value));
      continue;
    }
    if (rule.type === 'string' && rule.trim) value = value.trim();
    if (rule.nonEmpty && value === '') {
      problems.push(issue('string_too_short', loc, '不能为空', body[name]));
      continue;
    }
    if (rule.oneOf && !rule.oneOf.includes(value)) {
      problems.push(issue('enum', loc, `应为 ${rule.oneOf.join(' 或 ')}`, value));
      continue;
    }
    if (rule.pattern && !rule.pattern.test(value)) {
      problems.push(issue('string_pattern_mismatch', loc, '格式不正确', value));
      continue;
    }
    if (rule.min !== undefined && value < rule.min) {
      problems.push(issue('greater_than_equal', loc, `不能小于 ${rule.min}`, value));
      continue;
    }
    values[name] = value;
  }
  if (problems.length) throw invalid(problems);
  return values;
}

// Reads an integer query parameter within bounds; absent gives the fallback.
export function queryInt(query, name, { fallback, min, max }) {
  const raw = query.get(name);
  if (raw === null || raw === '') return fallback;
  const loc = ['query', name];
  if (!/^-?\d+$/.test(raw)) throw invalid([issue('int_parsing', loc, '应为整数', raw)]);
  const value = Number(raw);
  if (min !== undefined && value < min) {
    throw invalid([issue('greater_than_equal', loc, `不能小于 ${min}`, raw)]);
  }
  if (max !== undefined && value > max) {
    throw invalid([issue('less_than_equal', loc, `不能大于 ${max}`, raw)]);
  }
  return value;
}

export function pathId(params, name = 'id') {
  const raw = params[name];
  if (!/^\d+$/.test(raw) || raw.length > 15) {
    throw invalid([issue('int_parsing', ['path', name], '应为整数', raw)]);
  }
  return Number(raw);
}
