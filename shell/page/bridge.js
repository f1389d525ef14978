// The page's channel to the shell, defined before the interface's module runs. The token lives
// only in this closure: the shell refuses every call that does not present it.
(() => {
  const token = '__GEARLOOM_BRIDGE_TOKEN__';
  const { parse, stringify } = JSON;
  const send = window.fetch.bind(window);
  const rawCommandBase = 'gearloom://localhost/__ipc/';

  const asError = (reason) => (reason instanceof Error ? reason : new Error(String(reason)));

  // WebKitGTK answers a script message itself; WebView2 answers with a message of its own that
  // names the call.
  const webkitTransport = (handler) => {
    const postMessage = handler.postMessage.bind(handler);
    return (call) => postMessage(stringify(call));
  };
  const webview2Transport = (webview) => {
    const postMessage = webview.postMessage.bind(webview);
    const pending = Object.create(null);
    let lastId = 0;
    webview.addEventListener('message', (event) => {
      if (typeof event.data !== 'string') return;
      const reply = parse(event.data);
      const call = pending[reply.id];
      if (!call) return;
      delete pending[reply.id];
      if (typeof reply.error === 'string') call.reject(reply.error);
      else call.resolve(reply.result);
    });
    return (call) =>
      new Promise((resolve, reject) => {
        lastId += 1;
        pending[lastId] = { resolve, reject };
        postMessage(stringify({ ...call, id: lastId }));
      });
  };
  const post = window.webkit?.messageHandlers?.gearloom
    ? webkitTransport(window.webkit.messageHandlers.gearloom)
    : webview2Transport(window.chrome.webview);

  const invoke = (command, args = {}) =>
    post({ token, command, args }).then(
      (text) => parse(text),
      (reason) => {
        throw asError(reason);
      },
    );

  const invokeBytes = async (command, body, headers = {}) => {
    const response = await send(rawCommandBase + encodeURIComponent(command), {
      method: 'POST',
      body,
      headers: { ...headers, 'X-Gearloom-Token': token },
    });
    const text = await response.text();
    if (!response.ok) throw new Error(text);
    return parse(text);
  };

  Object.defineProperty(window, '__GEARLOOM__', {
    value: Object.freeze({ invoke, invokeBytes }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
