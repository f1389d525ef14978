/**
 * A stand-in for the club server at the network boundary: it replaces the global `fetch`,
 * answers each request from a table keyed by "METHOD /path?query" and records every request.
 * Requests without a route get a 404 whose detail names the missing route.
 */

export interface RecordedRequest {
  method: string;
  /** Path and query, without the server address. */
  path: string;
  url: string;
  headers: Headers;
  /** The JSON value sent, the raw body when it is not JSON text, or undefined without body. */
  body: unknown;
}

export interface FakeReply {
  status?: number;
  body?: unknown;
  /** Raw bytes sent instead of a JSON `body`, e.g. an image. */
  bytes?: Uint8Array<ArrayBuffer>;
  headers?: Record<string, string>;
}

export type FakeHandler =
  FakeReply | ((request: RecordedRequest) => FakeReply | Promise<FakeReply>);

/** A route that behaves like a server that cannot be reached: fetch rejects with a TypeError. */
export const unreachable: FakeHandler = () => {
  throw new TypeError('Failed to fetch');
};

export class FakeServer {
  readonly requests: RecordedRequest[] = [];
  private routes = new Map<string, FakeHandler>();

  /** Sets (or replaces) the answer for one route, e.g. `on('GET /api/me', { body: user })`. */
  on(route: string, handler: FakeHandler): this {
    this.routes.set(route, handler);
    return this;
  }

  /** The recorded requests of one route, in the order they were sent. */
  requestsTo(route: string): RecordedRequest[] {
    return this.requests.filter((request) => `${request.method} ${request.path}` === route);
  }

  reset(): void {
    this.requests.length = 0;
    this.routes.clear();
  }

  readonly fetch = async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    const request = recordOf(input, init);
    this.requests.push(request);
    const handler = this.routes.get(`${request.method} ${request.path}`);
    if (handler === undefined) {
      return jsonResponse({
        status: 404,
        body: { detail: `no fake route for ${request.method} ${request.path}` },
      });
    }
    const reply = typeof handler === 'function' ? await handler(request) : handler;
    return jsonResponse(reply);
  };
}

/**
 * Installs a fresh fake server as the global `fetch` before each test of the calling suite and
 * removes it after each test.
 */
export function useFakeServer(): FakeServer {
  const server = new FakeServer();
  beforeEach(() => {
    server.reset();
    vi.stubGlobal('fetch', server.fetch);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });
  return server;
}

/** A promise with its settle functions, for answers a test releases when it chooses. */
export function deferred<T>(): {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
} {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function recordOf(input: RequestInfo | URL, init: RequestInit): RecordedRequest {
  const url = input instanceof Request ? input.url : String(input);
  const parsed = new URL(url, 'http://fake.invalid');
  return {
    method: (init.method ?? (input instanceof Request ? input.method : 'GET')).toUpperCase(),
    path: parsed.pathname + parsed.search,
    url,
    headers: new Headers(init.headers ?? (input instanceof Request ? input.headers : undefined)),
    body: decodeBody(init.body),
  };
}

function decodeBody(body: BodyInit | null | undefined): unknown {
  if (body === undefined || body === null) return undefined;
  if (typeof body !== 'string') return body;
  try {
    return JSON.parse(body);
  } catch {
    return body;
  }
}

function jsonResponse({ status = 200, body, bytes, headers = {} }: FakeReply): Response {
  if (bytes) return new Response(bytes, { status, headers });
  const noBody = status === 204 || body === undefined;
  return new Response(noBody ? null : JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json', ...headers },
  });
}
