// Cross-origin access for the desktop shell's internal origin and for local browser development.
// No credentials mode: the client authenticates with a bearer header, never cookies.

const ALLOWED_ORIGIN =
  /^(?:gearloom:\/\/localhost|http:\/\/(?:localhost|127\.0\.0\.1)(?::\d{1,5})?)$/;

const ALLOWED_METHODS = 'GET, POST, PUT, DELETE';
const ALLOWED_HEADERS = 'Authorization, Content-Type';

function isAllowedOrigin(origin) {
  return typeof origin === 'string' && ALLOWED_ORIGIN.test(origin);
}

// Headers every answer carries for an allowed origin, error answers included.
export function corsHeaders(origin) {
  if (!isAllowedOrigin(origin)) return { Vary: 'Origin' };
  return {
    'Access-Control-Allow-Origin': origin,
    'Access-Control-Expose-Headers': 'Content-Disposition',
    Vary: 'Origin',
  };
}

export function isPreflight(req) {
  return req.method === 'OPTIONS' && req.headers['access-control-request-method'] !== undefined;
}

// A preflight from another origin is refused outright, so the browser never sends the request.
export function preflightAnswer(origin) {
  if (!isAllowedOrigin(origin)) return { status: 403, headers: { Vary: 'Origin' } };
  return {
    status: 204,
    headers: {
      ...corsHeaders(origin),
      'Access-Control-Allow-Methods': ALLOWED_METHODS,
      'Access-Control-Allow-Headers': ALLOWED_HEADERS,
      'Access-Control-Max-Age': '600',
    },
  };
}
