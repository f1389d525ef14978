// multipart/form-data (RFC 7578) over a body held in memory.
import { HttpError } from './reply.js';

const MALFORMED = '表单格式错误';

export function boundaryOf(contentType) {
  const match = /^multipart\/form-data\s*;.*?boundary=(?:"([^"]+)"|([^\s;]+))/i.exec(
    contentType ?? '',
  );
  return match ? (match[1] ?? match[2]) : null;
}

// Browsers escape '"', CR and LF in names as %22, %0D and %0A; nothing else is encoded.
function unescapeFormName(value) {
  return value.replace(/%22/g, '"').replace(/%0D/gi, '\r').replace(/%0A/gi, '\n');
}

function parseDisposition(value) {
  const params = {};
  const pattern = /;\s*([^=;\s]+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^;]*))/g;
  for (const match of value.matchAll(pattern)) {
    const key = match[1].toLowerCase();
    const raw = match[2] !== undefined ? match[2].replace(/\\(.)/g, '$1') : match[3].trim();
    params[key] = raw;
  }
  if (params['filename*']) {
    const ext = /^UTF-8''(.*)$/i.exec(params['filename*']);
    if (ext) {
      try {
        params.filename = decodeURIComponent(ext[1]);
      } catch {
        throw new HttpError(400, MALFORMED);
      }
    }
  }
  return {
    name: params.name !== undefined ? unescapeFormName(params.name) : undefined,
    filename: params.filename !== undefined ? unescapeFormName(params.filename) : undefined,
  };
}

function parseHeaders(block) {
  const headers = {};
  for (const line of block.split('\r\n')) {
    const colon = line.indexOf(':');
    if (colon > 0)
      headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
  }
  return headers;
}

// Answers the parts in body order: {name, filename (undefined for plain fields), contentType, data}.
export function parseMultipart(body, contentType) {
  const boundary = boundaryOf(contentType);
  if (!boundary) throw new HttpError(400, MALFORMED);
  const delimiter = Buffer.from(`--${boundary}`);
  const parts = [];
  let cursor = body.indexOf(delimiter);
  if (cursor < 0) throw new HttpError(400, MALFORMED);
  for (;;) {
    cursor += delimiter.length;
    if (body[cursor] === 0x2d && body[cursor + 1] === 0x2d) return parts;
    if (body[cursor] !== 0x0d || body[cursor + 1] !== 0x0a) throw new HttpError(400, MALFORMED);
    const headerStart = cursor + 2;
    const headerEnd = body.indexOf('\r\n\r\n', headerStart);
    if (headerEnd < 0) throw new HttpError(400, MALFORMED);
    const headers = parseHeaders(body.subarray(headerStart, headerEnd).toString('utf8'));
    const dataStart = headerEnd + 4;
    const next = body.indexOf(Buffer.from(`\r\n--${boundary}`), dataStart);
    if (next < 0) throw new HttpError(400, MALFORMED);
    const disposition = parseDisposition(headers['content-disposition'] ?? '');
    if (disposition.name === undefined) throw new HttpError(400, MALFORMED);
    parts.push({
      name: disposition.name,
      filename: disposition.filename,
      contentType: headers['content-type'] ?? null,
      data: body.subarray(dataStart, next),
    });
    cursor = next + 2;
  }
}

// Convenience view over the parts: text of a plain field, and the file parts of a name.
export function formView(parts) {
  return {
    text(name) {
      const part = parts.find((p) => p.name === name && p.filename === undefined);
      return part ? part.data.toString('utf8') : undefined;
    },
    file(name) {
      return parts.find((p) => p.name === name && p.filename !== undefined);
    },
    files(name) {
      return parts.filter((p) => p.name === name && p.filename !== undefined);
    },
  };
}

// Some clients send a path with the name; only its last segment names the file.
export function bareFileName(fileName) {
  const bare = (fileName ?? '').split(/[\\/]/).pop().trim();
  return bare === '' || bare === '.' || bare === '..' ? 'attachment' : bare;
}
