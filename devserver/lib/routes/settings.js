// Club branding: readable by anyone (the login card needs it), changed by administrators.
import { requireAdmin } from '../auth/access.js';
import { HttpError, json, bytes } from '../http/reply.js';
import { checkBody, invalid, issue } from '../http/validation.js';
import { formView } from '../http/multipart.js';
import { extensionOf, mediaTypeOf } from '../http/media-types.js';
import { settingsRecord, LOGO_PATH } from '../store/records.js';

const LOGO_EXTENSIONS = ['png', 'jpg', 'jpeg', 'webp', 'gif'];
const LOGO_MAX_BYTES = 2 * 1024 * 1024;

// Every change of the logo must give a new stamp, even two changes within one millisecond.
function stampLogoChange(state) {
  let stamp = Date.now();
  const previous = state.logoUpdatedAt ? Date.parse(state.logoUpdatedAt) : 0;
  if (stamp <= previous) stamp = previous + 1;
  state.logoUpdatedAt = new Date(stamp).toISOString();
}

function getSettings(ctx) {
  return json(settingsRecord(ctx.state));
}

async function saveSettings(ctx) {
  requireAdmin(ctx);
  const values = checkBody(await ctx.json(), {
    club_name: { type: 'string', required: true, trim: true, nonEmpty: true },
    theme_color: { type: 'string', required: true, trim: true, pattern: /^#[0-9A-Fa-f]{6}$/ },
    welcome_text: { type: 'string', required: true, trim: true },
  });
  Object.assign(ctx.state.settings, values);
  return json(settingsRecord(ctx.state));
}

async function uploadLogo(ctx) {
  requireAdmin(ctx);
  const file = formView(await ctx.form()).file('file');
  if (!file) throw invalid([issue('missing', ['body', 'file'], '字段必填')]);
  if (!LOGO_EXTENSIONS.includes(extensionOf(file.filename))) {
    throw new HttpError(400, '仅支持 png/jpg/jpeg/webp/gif 格式的图片');
  }
  if (file.data.length > LOGO_MAX_BYTES) throw new HttpError(413, '图片不能超过 2 MB');
  ctx.state.logo = { data: Buffer.from(file.data), contentType: mediaTypeOf(file.filename) };
  stampLogoChange(ctx.state);
  return json(settingsRecord(ctx.state));
}

function deleteLogo(ctx) {
  requireAdmin(ctx);
  ctx.state.logo = null;
  stampLogoChange(ctx.state);
  return json(settingsRecord(ctx.state));
}

// Fetched as a plain image without credentials; the "?v=" stamp on the address defeats caches.
function serveLogo(ctx) {
  const logo = ctx.state.logo;
  if (!logo) throw new HttpError(404, '未设置社团标志');
  return bytes(logo.data, {
    'Content-Type': logo.contentType,
    'Cache-Control': 'public, max-age=31536000, immutable',
    'X-Content-Type-Options': 'nosniff',
  });
}

export const settingsRoutes = [
  ['GET', '/api/settings', getSettings],
  ['PUT', '/api/settings', saveSettings],
  ['POST', '/api/settings/logo', uploadLogo],
  ['DELETE', '/api/settings/logo', deleteLogo],
  ['GET', LOGO_PATH, serveLogo],
];
