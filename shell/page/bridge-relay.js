// WebKitGTK only. Runs in the shell's own script world of the top frame, the one world in which
// the shell's message handler exists: no page script and no other frame can reach the handler,
// only this relay. The bridge in the page posts its calls to this window without the token; the
// relay adds the token, passes the call on, and posts the answer back naming the call.
(() => {
  const token = '__GEARLOOM_BRIDGE_TOKEN__';
  const handler = window.webkit.messageHandlers.gearloom;
  const origin = window.location.origin;
  const answer = (id, outcome) => window.postMessage(JSON.stringify({ id, ...outcome }), origin);

  window.addEventListener('message', (event) => {
    if (event.source !== window || event.origin !== origin || typeof event.data !== 'string') {
      return;
    }
    let call;
    try {
      call = JSON.parse(event.data);
    } catch {
      return;
    }
    if (typeof call?.command !== 'string' || typeof call.id !== 'number') return;
    const message = JSON.stringify({ token, command: call.command, args: call.args, id: call.id });
    handler.postMessage(message).then(
      (result) => answer(call.id, { result }),
      (error) => answer(call.id, { error: String(error?.message ?? error) }),
    );
  });
})();
