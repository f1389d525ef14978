// The request handler: CORS, test-mode faults, routing, and turning failures into JSON answers.
import { createRouter } from './http/router.js';
import { HttpError, errorReply, writeReply } from './http/reply.js';
import { corsHeaders, isPreflight, preflightAnswer } from './http/cors.js';
import { createSessions } from './auth/sessions.js';
import { buildState } from './store/state.js';
import { apiRoutes } from './routes/index.js';
import { createContext } from './context.js';
import { createFaults, performFault, writeEndlessReply } from './testing/faults.js';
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

  // Answers {reply, delivery} or {dropped: true}; unknown paths and failed handlers throw to the
  // caller.
  async function route(req, url, ctx) {
    const testPath = testMode && url.pathname.startsWith(TEST_PREFIX);
    let delivery = {};
    if (testMode && !testPath) {
      const fault = app.testing.faults.take(req.method, url.pathname);
      if (fault) {
        // Read first, so the journal shows what was sent even when a fault answers; unless the
        // fault answers early, as a server that refuses a request before taking its body.
        if (!fault.early) await ctx.body().catch(() => null);
        const outcome = await performFault(fault, req);
        if (outcome === 'dropped') return { dropped: true };
        delivery = {
          dripMs: fault.dripMs,
          cutAfter: fault.cutAfter,
          endless: fault.endless,
          early: fault.early,
        };
        if (outcome) return { reply: outcome, delivery };
      }
    }
    const match = (testPath ? testRouter : router).match(req.method, url.pathname);
    if (!match) throw new HttpError(404, '接口不存在');
    if (match.methodNotAllowed) throw new HttpError(405, '不支持该请求方法');
    ctx.params = match.params;
    return { reply: await match.handler(ctx), delivery };
  }

  async function handle(req, res) {
    const url = new URL(req.url, 'http://devserver.invalid');
    const ctx = createContext({ req, url, app });
    const journaled = testMode && !url.pathname.startsWith(TEST_PREFIX);
    let reply;
    let delivery = {};
    if (isPreflight(req)) {
      reply = { ...preflightAnswer(req.headers.origin), body: null };
    } else {
      try {
        const outcome = await route(req, url, ctx);
        if (outcome.dropped) {
          if (journaled) app.testing.journal.record(req, ctx.rawBody, null);
          return;
        }
        reply = outcome.reply;
        delivery = outcome.delivery;
      } catch (error) {
        reply = replyForError(error);
      }
      reply = { ...reply, headers: { ...reply.headers, ...corsHeaders(req.headers.origin) } };
    }
    if (journaled) app.testing.journal.record(req, ctx.rawBody, reply.status);
    if (delivery.endless) writeEndlessReply(res, reply);
    else writeReply(res, reply, delivery);
    if (delivery.early) {
      // The connection closes under the rest of the request's body once the answer is out.
      res.once('finish', () => req.socket.destroy());
    } else if (!req.complete) {
      // A refused upload may still be arriving: drain it so the client reads the answer.
      req.resume();
    }
  }

  return { handle };
}
