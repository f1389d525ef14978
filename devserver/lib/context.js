// Per-request context handed to route handlers: the parsed URL, lazily read bodies, the state.
import { HttpError } from './http/reply.js';
import { parseJson, readBody } from './http/body.js';
import { boundaryOf, parseMultipart } from './http/multipart.js';

export function createContext({ req, url, app }) {
  let bodyPromise = null;
  const ctx = {
    req,
    url,
    query: url.searchParams,
    params: {},
    state: app.state,
    sessions: app.sessions,
    testing: app.testing,
    rawBody: null,
    body() {
      bodyPromise ??= readBody(req).then((buffer) => {
        ctx.rawBody = buffer;
        return buffer;
      });
      return bodyPromise;
    },
    async json() {
      return parseJson(await ctx.body());
    },
    async form() {
      const contentType = req.headers['content-type'];
      if (!boundaryOf(contentType)) throw new HttpError(400, '请以 multipart/form-data 提交');
      return parseMultipart(await ctx.body(), contentType);
    },
  };
  return ctx;
}
