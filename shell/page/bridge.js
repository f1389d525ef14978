// The page's channel to the shell, defined before the interface's module runs. The token lives
// only in this closure: the shell refuses every call that does not present it.
(() => {
  const token = '__GEARLOOM_BRIDGE_TOKEN__';
  const handler = window.webkit.messageHandlers.gearloom;
  const post = handler.postMessage.bind(handler);
  const send = window.fetch.bind(window);
  const rawCommandBase = 'gearloom://localhost/__ipc/';

  const asError = (reason) => (reason instanceof Error ? reason : new Error(String(reason)));

  const invoke = (command, args = {}) =>
    post(JSON.stringify({ token, command, args })).then(
      (text) => JSON.parse(text),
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
    return JSON.parse(text);
  };

  Object.defineProperty(window, '__GEARLOOM__', {
    value: Object.freeze({ invoke, invokeBytes }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
