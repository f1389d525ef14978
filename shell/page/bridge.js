// The page's channel to the shell, defined before the interface's module runs. The token lives
// only in this closure: the shell refuses every call that does not present it.
(() => {
  const token = '__GEARLOOM_BRIDGE_TOKEN__';
  const rawCommandBase = 'gearloom://localhost/__ipc/';

  // Every built-in the calls use is taken now, before any page script runs, so that a page script
  // replacing one later (JSON.stringify, fetch, a getter on Object.prototype) never sees the token.
  const uncurry = Function.prototype.call.bind.bind(Function.prototype.call);
  const send = window.fetch.bind(window);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const encode = encodeURIComponent;
  const keys = Object.keys;
  const emptyRecord = () => Object.create(null);
  const then = uncurry(Promise.prototype.then);
  const blobBytes = uncurry(Blob.prototype.arrayBuffer);
  const blobSize = uncurry(Object.getOwnPropertyDescriptor(Blob.prototype, 'size').get);
  const responseText = uncurry(Response.prototype.text);
  const responseOk = uncurry(Object.getOwnPropertyDescriptor(Response.prototype, 'ok').get);
  const resolved = Promise.resolve.bind(Promise);
  const ErrorType = Error;
  const StringType = String;
  const PromiseType = Promise;

  const asError = (reason) =>
    reason instanceof ErrorType ? reason : new ErrorType(StringType(reason));
  const fail = (reason) => {
    throw asError(reason);
  };

  // The message text is joined by hand: no object holding the token passes through the page's
  // reach (an Object.prototype.toJSON would see it). On WebKitGTK the relay adds the token.
  const message = (command, args, id, withToken) =>
    '{' + (withToken ? '"token":' + stringify(token) + ',' : '') +
    '"command":' + stringify(StringType(command)) + ',"args":' + stringify(args) +
    ',"id":' + id + '}';

  // Each call is answered by a message of its own that names it: WebView2's channel carries the
  // calls to the shell; on WebKitGTK this window carries them to the relay in the shell's script
  // world, the only place the shell's handler can be reached from.
  const hasOwn = uncurry(Object.prototype.hasOwnProperty);
  const answeredByMessages = (send, listen, withToken) => {
    const pending = Object.create(null);
    let lastId = 0;
    listen((data) => {
      if (typeof data !== 'string') return;
      const reply = parse(data);
      if (!hasOwn(reply, 'result') && !hasOwn(reply, 'error')) return;
      const call = pending[reply.id];
      if (!call) return;
      delete pending[reply.id];
      if (typeof reply.error === 'string') call.reject(reply.error);
      else call.resolve(reply.result);
    });
    return (command, args) =>
      new PromiseType((resolve, reject) => {
        lastId += 1;
        pending[lastId] = { resolve, reject };
        send(message(command, args, lastId, withToken));
      });
  };
  const webview2Transport = (webview) =>
    answeredByMessages(
      webview.postMessage.bind(webview),
      (receive) => webview.addEventListener('message', (event) => receive(event.data)),
      true,
    );
  const relayTransport = () => {
    const origin = window.location.origin;
    const postMessage = window.postMessage.bind(window);
    const eventSource = uncurry(Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'source').get);
    const eventData = uncurry(Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data').get);
    return answeredByMessages(
      (text) => postMessage(text, origin),
      (receive) =>
        window.addEventListener('message', (event) => {
          // Only this window's own messages: a frame cannot pose as the relay.
          if (eventSource(event) === window) receive(eventData(event));
        }),
      false,
    );
  };
  const post = window.chrome?.webview ? webview2Transport(window.chrome.webview) : relayTransport();

  const invoke = (command, args = {}) => then(post(command, args), parse, fail);

  // The size getter checks the brand, which a page cannot fake the way it can `instanceof`.
  const isBlob = (value) => {
    try {
      blobSize(value);
      return true;
    } catch {
      return false;
    }
  };

  // A Blob or File is read here: the shell takes the body as plain bytes.
  const bytesOf = (body) => (isBlob(body) ? blobBytes(body) : resolved(body));

  // Records without a prototype: the fetch reads their members and looks for an iterator without
  // ever reaching a getter the page may have put on Object.prototype.
  const requestFor = (body, headers) => {
    const record = emptyRecord();
    for (const name of keys(headers)) record[name] = StringType(headers[name]);
    record['X-Gearloom-Token'] = token;
    const request = emptyRecord();
    request.method = 'POST';
    request.body = body;
    request.headers = record;
    return request;
  };

  const answerOf = (response) =>
    then(responseText(response), (text) => {
      if (!responseOk(response)) throw new ErrorType(text);
      return parse(text);
    });

  const invokeBytes = (command, body, headers = {}) =>
    then(
      then(bytesOf(body), (bytes) =>
        then(send(rawCommandBase + encode(command), requestFor(bytes, headers)), answerOf),
      ),
      undefined,
      fail,
    );

  Object.defineProperty(window, '__GEARLOOM__', {
    value: Object.freeze({ invoke, invokeBytes }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
