// The children's records as the browser keeps them: one IndexedDB record per file, each change one
// read-write transaction. IndexedDB runs read-write transactions on one store one after the other
// across all tabs of the site, so a read-modify-write inside one is atomic without any lock, and a
// change counts as made only at the transaction's `complete` (durability "strict": on the disk, as
// after fsync). Where the browser keeps no site data, the records live in this tab's memory.
//
//   const files = await openStorage();   the page's one storage, the same for every caller
//   files.kept                  true: in the browser's storage; false: in memory until the page closes
//   files.append(name, bytes, over)
//                               adds the bytes at the end of the record (made if there is none);
//                               `over`, if given, is the end of the record as the writer read it,
//                               which the bytes take the place of (a mark of the file's end cut
//                               off) if the record still ends so; resolves to the whole record as
//                               stored, once committed
//   files.read(name)            the record's bytes, or null when there is none
//   files.remove(name)          the record is gone (false when there was none)
//   files.replace(name, bytes)  the record becomes `bytes` (made if there is none)
//   files.find(name)            the stored name of the record `name` finds, or null
//   files.names()               the records' names, sorted
//   files.onCommit(listener)    listener({ kind, name, bytes, record }) after every committed
//                               change of this tab: kind 'append' (bytes: those added), 'remove'
//                               or 'replace'; record: the whole record after it (null when
//                               removed). Returns a function that stops the listening.
//
// A name finds its record whatever the letter case, the first in name order where several differ
// only so, as the game finds its files on disk: Jenny and JENNY share one. A new record takes the
// name as given.

// The store's shape is that of the storage the site used before, so records kept then are read now.
const DATABASE = '/figgleberry';
const DATABASE_VERSION = 21;
const STORE = 'FILE_DATA';
const FOLDER = '/figgleberry/';
const REGULAR_FILE = 0o100666;

// A browser that keeps no site data may also never answer; past this the game plays without it.
const OPEN_PATIENCE_MS = 1000;

function sameName(a, b) {
  return a.toLowerCase() === b.toLowerCase();
}

function concatenated(first, second) {
  const joined = new Uint8Array(first.length + second.length);
  joined.set(first, 0);
  joined.set(second, first.length);
  return joined;
}

function endsWith(bytes, end) {
  if (end.length > bytes.length) return false;
  const from = bytes.length - end.length;
  return end.every((byte, at) => bytes[from + at] === byte);
}

function requested(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// One transaction of the browser's storage: its steps see the store as `table`.
function indexedTables(database) {
  return (step) => new Promise((resolve, reject) => {
    const transaction = database.transaction(STORE, 'readwrite', { durability: 'strict' });
    const store = transaction.objectStore(STORE);
    let result;
    const table = {
      paths: () => requested(store.getAllKeys()),
      // The folder's own entry has no contents.
      get: (path) => requested(store.get(path)).then((entry) => (entry && entry.contents ? entry.contents : null)),
      put: (path, contents) => requested(store.put({ timestamp: new Date(), mode: REGULAR_FILE, contents }, path)),
      delete: (path) => requested(store.delete(path)),
    };
    step(table).then((value) => {
      result = value;
    }, (error) => {
      try {
        transaction.abort();
      } catch (finished) {
        // Already ended by the failing request itself.
      }
      reject(error);
    });
    transaction.oncomplete = () => resolve(result);
    transaction.onabort = () => reject(transaction.error || new Error('the change was not kept'));
  });
}

// The same steps on this tab's memory; one at a time, as the browser runs its transactions.
function memoryTables() {
  const entries = new Map();
  let queue = Promise.resolve();
  const table = {
    paths: async () => Array.from(entries.keys()),
    get: async (path) => entries.get(path) || null,
    put: async (path, contents) => entries.set(path, contents),
    delete: async (path) => entries.delete(path),
  };
  return (step) => {
    const result = queue.then(() => step(table));
    queue = result.catch(() => {});
    return result;
  };
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, DATABASE_VERSION);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('another tab holds an older storage open'));
  });
}

// The browser's storage, or null when it cannot be opened within OPEN_PATIENCE_MS.
async function openIndexedTables() {
  let timer;
  const opening = (async () => {
    if (typeof indexedDB === 'undefined') return null;
    return openDatabase();
  })();
  const late = new Promise((resolve) => {
    timer = setTimeout(() => resolve(null), OPEN_PATIENCE_MS);
  });
  try {
    const database = await Promise.race([opening, late]);
    if (!database) {
      // Opened after all, too late: nobody uses it.
      opening.then((lateDatabase) => lateDatabase && lateDatabase.close(), () => {});
      return null;
    }
    return indexedTables(database);
  } catch (error) {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

function storage(transact, kept) {
  const listeners = new Set();

  function committed(change) {
    for (const listener of listeners) listener(change);
    return change;
  }

  // The stored path of the record `name` finds, or null.
  async function pathOf(table, name) {
    const paths = await table.paths();
    if (paths.includes(FOLDER + name)) return FOLDER + name;
    const same = paths.filter((path) => path.startsWith(FOLDER) && sameName(path.slice(FOLDER.length), name)).sort();
    return same.length > 0 ? same[0] : null;
  }

  function nameOf(path) {
    return path.slice(FOLDER.length);
  }

  async function change(name, step) {
    const outcome = await transact(async (table) => {
      const found = await pathOf(table, name);
      const path = found || FOLDER + name;
      const before = found ? await table.get(path) : null;
      return { name: nameOf(path), ...(await step(table, path, before)) };
    });
    return outcome.kind ? committed(outcome) : outcome;
  }

  return {
    kept,

    // The bytes are copied: a view of a larger buffer (the program's memory) would be stored whole.
    append: async (name, bytes, over = null) => (await change(name, async (table, path, before) => {
      let kept = before || new Uint8Array(0);
      if (over && over.length > 0 && endsWith(kept, over)) kept = kept.subarray(0, kept.length - over.length);
      const record = concatenated(kept, bytes);
      await table.put(path, record);
      return { kind: 'append', bytes: bytes.slice(), record };
    })).record,

    replace: async (name, bytes) => (await change(name, async (table, path) => {
      const record = bytes.slice();
      await table.put(path, record);
      return { kind: 'replace', bytes: record, record };
    })).record,

    remove: async (name) => {
      let existed = false;
      await change(name, async (table, path, before) => {
        existed = before !== null;
        if (!existed) return { kind: null };
        await table.delete(path);
        return { kind: 'remove', bytes: null, record: null };
      });
      return existed;
    },

    read: (name) => transact(async (table) => {
      const path = await pathOf(table, name);
      return path ? table.get(path) : null;
    }),

    find: (name) => transact(async (table) => {
      const path = await pathOf(table, name);
      return path ? nameOf(path) : null;
    }),

    names: () => transact(async (table) => {
      const paths = await table.paths();
      return paths.filter((path) => path.startsWith(FOLDER)).map(nameOf).sort();
    }),

    onCommit: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

let opening = null;

// The page's one storage, opened at the first call: every module that asks gets the same, so a
// listener hears every change this tab makes.
export function openStorage() {
  opening ??= openIndexedTables().then((tables) => (tables ? storage(tables, true) : storage(memoryTables(), false)));
  return opening;
}
