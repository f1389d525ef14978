// Search → cards painted in the real executable: from the input event of a typed search to the
// first frame after the grid shows only matching cards. The required typing delay is inside.
const SEARCH_IN_PAGE = `
  const [word] = arguments;
  const input = document.querySelector('input[aria-label="全局关键词搜索"]');
  const titles = () => [...document.querySelectorAll('.project-card .card-title')].map((t) => t.textContent);
  const settled = (wanted) => {
    const shown = titles();
    return shown.length > 0 && shown.every((title) => title.includes(word)) === wanted;
  };
  const typeAndWait = (text, wanted) =>
    new Promise((resolve) => {
      const started = performance.now();
      const observer = new MutationObserver(() => {
        if (!settled(wanted)) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started), 0));
      });
      observer.observe(document.body, { childList: true, subtree: true, characterData: true });
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      setValue.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const ms = await typeAndWait(word, true);
  await typeAndWait('', false);
  return ms;
`;

export function searchThroughApp(app, word) {
  return app.execute(SEARCH_IN_PAGE, word);
}
