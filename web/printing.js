// A printout through the browser's print dialog.

function printoutPage(text) {
  const page = document.implementation.createHTMLDocument('Figgleberry');
  const style = page.createElement('style');
  // 66 lines of 80 characters fit one sheet of A4 or Letter, as on a line printer.
  style.textContent = '@page { margin: 12mm 15mm; } html, body { margin: 0; background: #fff; color: #000; }' +
    ' pre { margin: 0; font: 9.5pt/1.1 "DejaVu Sans Mono", "Courier New", monospace; white-space: pre; }';
  page.head.appendChild(style);
  const pre = page.createElement('pre');
  pre.textContent = text;
  page.body.appendChild(pre);
  return '<!doctype html>' + page.documentElement.outerHTML;
}

// From a frame of its own, so that only the printout is printed; `afterwards` gives the keys back
// to the game, not to the frame.
export function print(text, afterwards) {
  const old = document.getElementById('printout');
  if (old) old.remove();
  const frame = document.createElement('iframe');
  frame.id = 'printout';
  frame.title = 'Printout';
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.onload = () => {
    try {
      frame.contentWindow.print();
    } finally {
      afterwards();
    }
  };
  frame.srcdoc = printoutPage(text);
  document.body.appendChild(frame);
}
