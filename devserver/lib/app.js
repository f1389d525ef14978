// The request handler: CORS, test-mode faults, routing, and turning failures into JSON answers.
import { createRouter } from './http/router.js';
import { HttpError, errorReply, writeReply } from './http/reply.js';
import { corsHeaders, isAllowedOrigin, isPreflight, preflightHeaders } from './http/cors.js';
import { createSessions } from './auth/sessions.js';
import { buildState } from './store/state.js';
import { apiRoutes } from './routes/index.js';
import { createContext } from './context.js';
import { createFaults, performFault } from './testing/faults.js';
import { createJournal } from './testing/journal.js';
import { testRoutes } from './testing/routes.js';

const TEST_PREFIX = '/__test__/';

function replyForError(error) {
  if (error instanceof HttpError) return errorReply(error.status, error.detail, error.headers);
  console.error(error);
  return errorReply(500, '服务器内部错误');
}

export function createApp(seed, { testMode = false } = {}) {
  const router = createRouter(apiRoutes);
  const testRouter = createRouter(testRoutes);
  const app = { state: buildState(seed), sessions: createSessions(), testing: null };
  if (testMode) {
    const faults = createFaults();
    const journal = createJournal();
    app.testing = {
      faults,
      journal,
      reset() {
        app.state = buildState(seed);
        faults.clear();
        journal.clear();
      },
    };
  }

  async function route(req, url) {
    const testPath = testMode && url.pathname.startsWith(TEST_PREFIX);
    if (testMode && !testPath) {
      const fault = app.testing.faults.take(req.method, url.pathname);
      if (fault) {
        const outcome = await performFault(fault, req);
        if (outcome === 'dropped') return { dropped: true };
        if (outcome) return { reply: outcome, ctx: null };
      }
    }
    const match = (testPath ? testRouter : router).match(req.method, url.pathname);
    if (!match) throw new HttpError(404, '接口不存在');
    if (match.methodNotAllowed) throw new HttpError(405, '不支持该请求方法');
    const ctx = createContext({ req, url, params: match.params, app });
    try {
      return { reply: await match.handler(ctx), ctx };
    } catch (error) {
      return { reply: replyForError(error), ctx };
    }
  }

  async function handle(req, res) {
    const origin = req.headers.origin;
    if (isPreflight(req)) {
      const allowed = isAllowedOrigin(origin);
      writeReply(res, { status: allowed ? 204 : 403, headers: allowed ? preflightHeaders(origin) : { Vary: 'Origin' }, body: null });
      return;
    }
    const url = new URL(req.url, 'http://devserver.invalid');
    let reply;
    let ctx = null;
    try {
      const outcome = await route(req, url);
      if (outcome.dropped) return;
      ({ reply, ctx } = outcome);
    } catch (error) {
      reply = replyForError(error);
    }
    if (testMode && !url.pathname.startsWith(TEST_PREFIX)) {
      app.testing.journal.record(req, ctx?.rawBody ?? null, reply.status);
    }
    writeReply(res, { ...reply, headers: { ...reply.headers, ...corsHeaders(origin) } });
    // A refused upload may still be arriving: drain it so the client reads the answer.
    if (!req.complete) req.resume();
  }

  return { handle };
}
