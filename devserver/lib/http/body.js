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

// An empty body reads as undefined; text that is not JSON is a validation failure as on FastAPI.
export function parseJson(buffer) {
  if (buffer.length === 0) return undefined;
  try {
    return JSON.parse(buffer.toString('utf8'));
  } catch {
    throw invalid([issue('json_invalid', ['body', 0], 'JSON 格式错误')]);
  }
}
