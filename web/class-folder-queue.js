// What this device still owes the class folder, file by file: the lines the game added since the
// file was last in step with the folder, and whether the child emptied it meanwhile (E). Kept in
// the site's local storage, which every tab of the site shares and writes synchronously, in the
// moment the store tells of the change.
//
// A file's entry: `emptied`, E since the last push; `lines`, what was added since (after the E, if
// any); `generation`, counting the E's; `sent`, a write whose answer has not come (what it
// replaced, what it wrote, how much of the entry it took).
import { lineCount } from './class-folder-record.js';

function memoryStorage() {
  const items = new Map();
  return {
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
  };
}

function siteStorage() {
  try {
    const storage = window.localStorage;
    storage.getItem('figgleberry');
    return storage;
  } catch (error) {
    return memoryStorage();
  }
}

export function waitingLines(folder, storage = siteStorage()) {
  const key = `figgleberry-class-folder-waiting ${folder}`;

  function all() {
    try {
      return JSON.parse(storage.getItem(key)) || {};
    } catch (error) {
      return {};
    }
  }

  // Reads one file's entry, lets `change` alter it, and keeps the result, in one synchronous step.
  function changeEntry(name, change) {
    const entries = all();
    const id = name.toLowerCase();
    const entry = entries[id] || { name, emptied: false, lines: '', generation: 0, sent: null };
    const result = change(entry);
    entries[id] = entry;
    storage.setItem(key, JSON.stringify(entries));
    return result;
  }

  return {
    entry(name) {
      return all()[name.toLowerCase()] || null;
    },

    // The files with something to push.
    waitingFiles() {
      return Object.values(all()).filter((entry) => entry.emptied || entry.lines || entry.sent).map((entry) => entry.name);
    },

    // Missed problems waiting here, and E's waiting with none after them.
    count() {
      let lines = 0;
      let empties = 0;
      for (const entry of Object.values(all())) {
        lines += lineCount(entry.lines);
        if (entry.emptied && !entry.lines) ++empties;
      }
      return { lines, empties };
    },

    // The game added `text` to the file.
    added(name, text) {
      if (!text) return;
      changeEntry(name, (entry) => {
        entry.lines += text;
      });
    },

    emptied(name) {
      changeEntry(name, (entry) => {
        entry.emptied = true;
        entry.generation += 1;
        entry.lines = '';
      });
    },

    // The write about to go: it replaces `base` by what this entry makes of it.
    beginSend(name, base) {
      return changeEntry(name, (entry) => {
        const target = (entry.emptied ? '' : base) + entry.lines;
        entry.sent = { base, target, taken: entry.lines.length, generation: entry.generation };
        return target;
      });
    },

    // The write is in the folder: what it carried is owed no longer. An E made meanwhile still is.
    sendLanded(name) {
      changeEntry(name, (entry) => {
        if (entry.sent && entry.sent.generation === entry.generation) {
          entry.lines = entry.lines.slice(entry.sent.taken);
          entry.emptied = false;
        }
        entry.sent = null;
      });
    },

    // The server answered without writing: everything is still owed.
    sendRefused(name) {
      changeEntry(name, (entry) => {
        entry.sent = null;
      });
    },

    // The folder holds `text`: the device's copy is that with what is still owed after it.
    copyOf(name, text) {
      const entry = this.entry(name);
      return (entry?.emptied ? '' : text) + (entry?.lines || '');
    },
  };
}
