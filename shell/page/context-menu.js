// The web view's own context menu is offered only where text can be edited or is selected: its
// other entries save, open, reload or navigate, none of which the interface offers.
(() => {
  const editableFields = 'input, textarea, [contenteditable]:not([contenteditable="false"])';
  const editsText = (target) => target instanceof Element && target.closest(editableFields) !== null;
  const selectsText = () => String(window.getSelection() ?? '') !== '';

  window.addEventListener(
    'contextmenu',
    (event) => {
      if (!editsText(event.target) && !selectsText()) event.preventDefault();
    },
    true,
  );
})();
