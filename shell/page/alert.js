// The page's alert shows a native message box and returns at once, without waiting for it.
(() => {
  const bridge = window.__GEARLOOM__;
  window.alert = function alert(message) {
    const text = message === undefined ? '' : String(message);
    bridge.invoke('dialog.message', { message: text }).catch(() => {});
  };
})();
