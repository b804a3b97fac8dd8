// The class folder's one way into the game's own record store: the files this browser keeps, a
// file made anew in one step of the store, and the news that the game stored or removed a file.
import { bytesToText, textToBytes } from './class-folder-record.js';

function files() {
  return window.Module.figgleberryFiles;
}

// Resolves once the program is loaded and the store mounted (the page marks the body then).
export function storeReady() {
  if (document.body.dataset.ready) return Promise.resolve();
  return new Promise((resolve) => {
    const watcher = new MutationObserver(() => {
      if (!document.body.dataset.ready) return;
      watcher.disconnect();
      resolve();
    });
    watcher.observe(document.body, { attributes: true, attributeFilter: ['data-ready'] });
  });
}

export async function localFiles() {
  const names = await files().names();
  const found = [];
  for (const name of names) found.push({ name, text: bytesToText(await files().contents(name)) });
  return found;
}

// `change(text or null)` gives the file's new text, or null to leave it; run in one store step.
export function replaceLocal(name, change) {
  return files().update(name, (bytes) => {
    const next = change(bytes ? bytesToText(bytes) : null);
    return next === null ? null : textToBytes(next);
  });
}

// `listener(name, text or null)`, called within the store's step that made the change.
export function onLocalChange(listener) {
  window.addEventListener('figgleberry-file-committed', (event) => {
    const { name, bytes } = event.detail;
    listener(name, bytes ? bytesToText(bytes) : null);
  });
}
