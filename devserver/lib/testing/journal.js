// What the clients sent, kept in test mode so tests can check headers and bodies on the wire.
import { boundaryOf, parseMultipart } from '../http/multipart.js';

const MAX_ENTRIES = 200;
const MAX_TEXT_BYTES = 1024 * 1024;

function describeBody(buffer, contentType) {
  if (!buffer || buffer.length === 0) return { size: 0, text: null, parts: null };
  let parts = null;
  if (boundaryOf(contentType)) {
    try {
      parts = parseMultipart(buffer, contentType).map((p) => ({
        name: p.name,
        filename: p.filename ?? null,
        contentType: p.contentType,
        size: p.data.length,
        value: p.filename === undefined ? p.data.toString('utf8') : null,
      }));
    } catch {
      parts = null;
    }
  }
  const text = buffer.length <= MAX_TEXT_BYTES && !parts ? buffer.toString('utf8') : null;
  return { size: buffer.length, text, parts };
}

export function createJournal() {
  let entries = [];
  return {
    record(req, rawBody, status) {
      entries.push({
        method: req.method,
        url: req.url,
        headers: req.headers,
        body: describeBody(rawBody, req.headers['content-type']),
        status,
        at: new Date().toISOString(),
      });
      if (entries.length > MAX_ENTRIES) entries = entries.slice(-MAX_ENTRIES);
    },
    list(pathname) {
      return pathname ? entries.filter((e) => e.url.split('?')[0] === pathname) : entries;
    },
    clear() {
      entries = [];
    },
  };
}
