// Answers are plain objects until the dispatcher writes them, so handlers stay easy to test and compose.

export class HttpError extends Error {
  constructor(status, detail, headers = {}) {
    super(typeof detail === 'string' ? detail : 'validation error');
    this.status = status;
    this.detail = detail;
    this.headers = headers;
  }
}

const JSON_TYPE = 'application/json; charset=utf-8';

export function json(value, status = 200) {
  return {
    status,
    headers: { 'Content-Type': JSON_TYPE },
    body: Buffer.from(JSON.stringify(value)),
  };
}

export function noContent() {
  return { status: 204, headers: {}, body: null };
}

export function bytes(body, headers, status = 200) {
  return { status, headers, body };
}

export function errorReply(status, detail, headers = {}) {
  return { ...json({ detail }, status), headers: { 'Content-Type': JSON_TYPE, ...headers } };
}

export function writeReply(res, reply) {
  const headers = { ...reply.headers };
  if (reply.body) headers['Content-Length'] = String(reply.body.length);
  res.writeHead(reply.status, headers);
  res.end(reply.status === 204 ? undefined : (reply.body ?? undefined));
}
