// The page's class folder: which one this device uses, the pushes in the background after every
// change the game stores, at every start and when the browser is online again, and the status
// line. Without a class folder nothing here runs and the records stay in the browser.
import { checkFolder, forgetClass, keepClass, keptClass, linkedFolder, listedClasses } from './class-folder-choice.js';
import { classFolder, FolderError } from './class-folder-dav.js';
import { classForm } from './class-folder-form.js';
import { inOneTab } from './class-folder-one-tab.js';
import { folderSync } from './class-folder-push.js';
import { waitingLines } from './class-folder-queue.js';
import { statusText } from './class-folder-status.js';
import { onLocalChange, replaceLocal, storeReady } from './class-folder-store.js';

// Lines that could not go wait this long before they are tried again without another occasion.
const retryAfter = 20000;
// What other devices added comes in this often while the page is in view (a listing, and only the
// files that changed).
const lookAgainAfter = 60000;

const statusLine = document.getElementById('class-folder-status');
let current = null;

function showStatus(reason) {
  if (!current) {
    statusLine.textContent = '';
    return;
  }
  current.reason = reason;
  statusLine.textContent = statusText(current.chosen.name, current.waiting.count(), reason);
}

function reasonOf(error) {
  if (error instanceof FolderError) return error.reason;
  console.error('figgleberry: class folder', error);
  return 'the class folder could not be used';
}

// One push at a time; an occasion during a push makes one more afterwards.
function schedule(options = {}) {
  const using = current;
  if (!using) return;
  if (using.running) {
    using.again = { everything: using.again?.everything || options.everything };
    return;
  }
  clearTimeout(using.retry);
  using.running = inOneTab(() => using.sync.run(options)).then(() => {
    if (current === using) showStatus(null);
  }, (error) => {
    if (current !== using) return;
    showStatus(reasonOf(error));
    using.retry = setTimeout(() => schedule({ everything: true }), retryAfter);
  }).finally(() => {
    using.running = null;
    const again = using.again;
    using.again = null;
    if (again && current === using) schedule(again);
  });
}

function use(chosen) {
  const waiting = waitingLines(chosen.folder);
  current = {
    chosen, waiting, reason: null, running: null, again: null, retry: null,
    sync: folderSync({ folder: classFolder(chosen), waiting, replaceLocal }),
  };
  showStatus(null);
  schedule({ everything: true });
}

function stopUsing() {
  if (current) clearTimeout(current.retry);
  current = null;
  forgetClass();
  showStatus(null);
}

async function tryFolder(chosen) {
  try {
    await classFolder(chosen).list();
    return null;
  } catch (error) {
    // Not reachable now: the device keeps the lines and pushes them once it is.
    if (error instanceof FolderError && error.offline) return null;
    return reasonOf(error);
  }
}

async function setUp() {
  const [classes] = await Promise.all([listedClasses(), storeReady()]);
  const linked = linkedFolder();
  const kept = keptClass();
  const form = classForm({
    form: document.getElementById('class-folder-form'),
    problem: document.getElementById('class-folder-problem'),
    section: document.getElementById('class-folder'),
    classes,
    suggested: linked || kept?.folder,
    tryFolder,
    chosen: (chosen) => {
      keepClass(chosen);
      use(chosen);
    },
  });
  document.getElementById('class-folder-none').addEventListener('click', () => {
    form.hide();
    stopUsing();
  });
  document.getElementById('class-folder-change').addEventListener('click', () => form.show());
  const noted = (note) => (name, text) => {
    if (!current) return;
    note(current.waiting, name, text);
    showStatus(current.reason);
    schedule();
  };
  await onLocalChange({
    added: noted((waiting, name, text) => waiting.added(name, text)),
    removed: noted((waiting, name) => waiting.emptied(name)),
  });
  window.addEventListener('online', () => schedule({ everything: true }));
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) schedule({ everything: true });
  });
  setInterval(() => {
    if (!document.hidden) schedule({ everything: true });
  }, lookAgainAfter);
  const linkedIsKept = !linked || checkFolder(linked).folder === kept?.folder;
  if (kept && linkedIsKept) use(kept);
  else if (linked || classes.length > 0) form.show();
}

setUp();
