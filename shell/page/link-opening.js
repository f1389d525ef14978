// A link meant for a new window, or clicked with Ctrl or Shift, opens in the system's handler
// instead of replacing the interface. Every other click is left to the page.
(() => {
  const bridge = window.__GEARLOOM__;
  const externalSchemes = ['http:', 'https:', 'mailto:', 'tel:'];

  const nearestLink = (event) =>
    event.composedPath().find((node) => node instanceof HTMLAnchorElement);

  window.addEventListener('click', (event) => {
    if (event.button !== 0 || event.altKey || event.metaKey || event.defaultPrevented) return;
    const link = nearestLink(event);
    if (!link || !link.hasAttribute('href')) return;
    const wantsNewWindow = link.target.toLowerCase() === '_blank';
    if (!wantsNewWindow && !event.ctrlKey && !event.shiftKey) return;
    const url = link.href;
    if (!externalSchemes.some((scheme) => url.startsWith(scheme))) return;
    event.preventDefault();
    event.stopPropagation();
    bridge.invoke('opener.open_url', { url }).catch(() => {});
  });
})();
