// The screen's text for screen readers.

export function createMirror(element) {
  let shown = '';
  return {
    show(rows) {
      if (rows === shown) return;
      shown = rows;
      element.textContent = rows;
    },
  };
}
