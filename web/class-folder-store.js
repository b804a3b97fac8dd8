// The class folder's one way into the game's own record store (storage.js): a file made the
// folder's copy, and the news of every change the game commits.
import { openStorage } from './storage.js';
import { bytesToText, textToBytes } from './class-folder-record.js';

const opening = openStorage();

// Resolves once the store is open.
export function storeReady() {
  return opening.then(() => {});
}

export async function replaceLocal(name, text) {
  const files = await opening;
  await files.replace(name, textToBytes(text));
}

// `added(name, text)` for the bytes the game added to a file, `removed(name)` when it removed one
// (E removes the file, then makes it anew, empty). The store's replacements (a file loaded, or
// this module's own) are no lines the game made.
export async function onLocalChange({ added, removed }) {
  const files = await opening;
  files.onCommit(({ kind, name, bytes }) => {
    if (kind === 'append') added(name, bytesToText(bytes || new Uint8Array()));
    else if (kind === 'remove') removed(name);
  });
}
