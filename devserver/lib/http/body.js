// Request bodies are gathered whole into memory; the club server's uploads stay below the limit.
import { HttpError } from './reply.js';
import { invalid, issue } from './validation.js';

const MAX_BODY_BYTES = 64 * 1024 * 1024;
const TOO_LARGE = '上传内容过大（上限 64 MB）';

export function readBody(req, limit = MAX_BODY_BYTES) {
  const declared = Number(req.headers['content-length']);
  if (Number.isFinite(declared) && declared > limit) {
    req.resume();
    return Promise.reject(new HttpError(413, TOO_LARGE, { Connection: 'close' }));
  }
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    let overflow = false;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limit) overflow = true;
      if (!overflow) chunks.push(chunk);
    });
    req.on('end', () => {
      if (overflow) reject(new HttpError(413, TOO_LARGE, { Connection: 'close' }));
      else resolve(Buffer.concat(chunks, size));
    });
    req.on('error', reject);
  });
}

// No JSON body of the club server comes near these; beyond them a body is refused before parsing,
// so that no later step (validation echoes, the error reply) recurses through it.
const MAX_JSON_BYTES = 1024 * 1024;
const MAX_JSON_DEPTH = 64;

// Deepest nesting of arrays and objects in JSON text, brackets inside strings not counted.
function nestingDepth(text) {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (inString) {
      if (c === '\\') i += 1;
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
    } else if (c === '[' || c === '{') {
      depth += 1;
      if (depth > deepest) deepest = depth;
    } else if (c === ']' || c === '}') {
      depth -= 1;
    }
  }
  return deepest;
}

// An empty body reads as undefined; text that is not JSON is a validation failure as on FastAPI.
export function parseJson(buffer) {
  if (buffer.length === 0) return undefined;
  if (buffer.length > MAX_JSON_BYTES) throw new HttpError(400, 'JSON 请求体过大');
  const text = buffer.toString('utf8');
  if (nestingDepth(text) > MAX_JSON_DEPTH) throw new HttpError(400, 'JSON 嵌套过深');
  try {
    return JSON.parse(text);
  } catch {
    throw invalid([issue('json_invalid', ['body', 0], 'JSON 格式错误')]);
  }
}
