// Injected faults for tests: the next N requests matching a path (and method) are delayed,
// answered with a given status and body, have their connection dropped, get their answer's body
// one byte at a time or repeated without end, have their answer cut off after its first bytes, or
// are answered before their own body is read.
import { setTimeout as sleep } from 'node:timers/promises';
import { invalid, issue } from '../http/validation.js';

function matchesPath(pattern, pathname) {
  return pattern.endsWith('*') ? pathname.startsWith(pattern.slice(0, -1)) : pattern === pathname;
}

function checkFaultRequest(request) {
  const problems = [];
  if (!request || typeof request.path !== 'string' || !request.path.startsWith('/')) {
    problems.push(issue('missing', ['body', 'path'], 'path 必须是以 / 开头的路径'));
  }
  const count = request?.count ?? 1;
  if (!Number.isInteger(count) || count < 1) {
    problems.push(issue('int_type', ['body', 'count'], 'count 应为正整数', count));
  }
  const status = request?.status;
  if (status !== undefined && !(Number.isInteger(status) && status >= 100 && status <= 599)) {
    problems.push(issue('int_type', ['body', 'status'], 'status 应为 HTTP 状态码', request.status));
  }
  if (
    request?.delayMs !== undefined &&
    !(Number.isInteger(request.delayMs) && request.delayMs >= 0)
  ) {
    problems.push(issue('int_type', ['body', 'delayMs'], 'delayMs 应为非负整数', request.delayMs));
  }
  if (request?.dripMs !== undefined && !(Number.isInteger(request.dripMs) && request.dripMs > 0)) {
    problems.push(issue('int_type', ['body', 'dripMs'], 'dripMs 应为正整数', request.dripMs));
  }
  if (
    request?.cutAfter !== undefined &&
    !(Number.isInteger(request.cutAfter) && request.cutAfter >= 0)
  ) {
    problems.push(
      issue('int_type', ['body', 'cutAfter'], 'cutAfter 应为非负整数', request.cutAfter),
    );
  }
  if (request?.bodyBase64 !== undefined && typeof request.bodyBase64 !== 'string') {
    problems.push(issue('string_type', ['body', 'bodyBase64'], 'bodyBase64 应为 base64 文本'));
  }
  if (problems.length) throw invalid(problems);
  return count;
}

export function createFaults() {
  let faults = [];
  let nextId = 1;
  return {
    add(request) {
      const count = checkFaultRequest(request);
      const fault = {
        id: nextId++,
        path: request.path,
        method: request.method ? String(request.method).toUpperCase() : null,
        remaining: count,
        status: request.status ?? null,
        body: request.body,
        contentType: request.contentType ?? null,
        delayMs: request.delayMs ?? 0,
        drop: Boolean(request.drop),
        dripMs: request.dripMs ?? 0,
        cutAfter: request.cutAfter ?? null,
        bodyBase64: request.bodyBase64 ?? null,
        endless: Boolean(request.endless),
        early: Boolean(request.early),
      };
      faults.push(fault);
      return fault;
    },
    // Preflights are left alone unless a fault names OPTIONS itself.
    take(method, pathname) {
      const fault = faults.find(
        (f) =>
          matchesPath(f.path, pathname) && (f.method ? f.method === method : method !== 'OPTIONS'),
      );
      if (!fault) return null;
      fault.remaining -= 1;
      if (fault.remaining === 0) faults = faults.filter((f) => f !== fault);
      return fault;
    },
    list() {
      return faults;
    },
    clear() {
      faults = [];
    },
  };
}

const JSON_TYPE = 'application/json; charset=utf-8';

function faultBody(fault) {
  if (fault.status === 204 || fault.status === 304) return { body: null, type: null };
  if (fault.bodyBase64 !== null) {
    return {
      body: Buffer.from(fault.bodyBase64, 'base64'),
      type: fault.contentType ?? 'application/octet-stream',
    };
  }
  if (fault.body === undefined) {
    return { body: Buffer.from(JSON.stringify({ detail: '注入的故障' })), type: JSON_TYPE };
  }
  if (typeof fault.body === 'string') {
    return {
      body: Buffer.from(fault.body, 'utf8'),
      type: fault.contentType ?? 'text/plain; charset=utf-8',
    };
  }
  return { body: Buffer.from(JSON.stringify(fault.body)), type: fault.contentType ?? JSON_TYPE };
}

// Answers the reply to send, null to go on with normal handling, or 'dropped'.
export async function performFault(fault, req) {
  if (fault.delayMs) await sleep(fault.delayMs);
  if (fault.drop) {
    req.socket.destroy();
    return 'dropped';
  }
  if (fault.status === null) return null;
  const { body, type } = faultBody(fault);
  return { status: fault.status, headers: type ? { 'Content-Type': type } : {}, body };
}

// The head at once, then the body again and again as fast as the client takes it, until it leaves.
export function writeEndlessReply(res, reply) {
  const headers = { ...reply.headers };
  res.writeHead(reply.status, headers);
  const piece = reply.body?.length ? reply.body : Buffer.from(' ');
  const block = Buffer.concat(Array(Math.ceil(65536 / piece.length)).fill(piece));
  const pump = () => {
    while (!res.destroyed && res.write(block));
  };
  res.on('drain', pump);
  pump();
}
