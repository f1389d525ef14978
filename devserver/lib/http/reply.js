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

// `dripMs` sends the body one byte at a time; `cutAfter` sends only that many bytes of it under
// the full length, then breaks the connection.
export function writeReply(res, reply, { dripMs = 0, cutAfter = null } = {}) {
  const headers = { ...reply.headers };
  if (reply.body) headers['Content-Length'] = String(reply.body.length);
  res.writeHead(reply.status, headers);
  const body = reply.status === 204 ? null : reply.body;
  if (cutAfter !== null && body) {
    res.write(body.subarray(0, cutAfter), () => res.destroy());
  } else if (dripMs && body) dripBody(res, body, dripMs);
  else res.end(body ?? undefined);
}

// The head at once, then the body one byte every `dripMs`, until it is sent or the client leaves.
function dripBody(res, body, dripMs) {
  let sent = 0;
  const timer = setInterval(() => {
    res.write(body.subarray(sent, sent + 1));
    sent += 1;
    if (sent === body.length) {
      clearInterval(timer);
      res.end();
    }
  }, dripMs);
  res.on('close', () => clearInterval(timer));
}
