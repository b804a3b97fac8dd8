// Brings the class folder and this device into step, in the background: the lines waiting here
// go to the folder with conditional writes (read the file and its ETag, add the lines, write it
// back only if unchanged; on a change read again), and the device's copy becomes the folder's
// with the lines still waiting after it. Nothing is lost or doubled: a write whose answer never
// came is judged by reading the file back before anything is written again.
import { isRecordName, writeLanded } from './class-folder-record.js';
import { FolderError } from './class-folder-dav.js';

// How often one push may find the file changed under it before it waits for the next occasion.
const attemptsPerPush = 50;
// Apache marks an ETag weak while the file changed within the current second, and a weak ETag
// never matches If-Match: read again once that second is over.
const weakTagWait = 1050;

function sleep(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// Devices that all found the file busy at once would all try again at once.
function pause(attempt) {
  return sleep(20 + Math.random() * 200 * Math.min(attempt + 1, 5));
}

// `folder`: the WebDAV client; `waiting`: this device's waiting lines; `replaceLocal(name, text)`:
// the device's copy of a file replaced.
export function folderSync({ folder, waiting, replaceLocal }) {
  // The folder's own spelling of each file's name, from its last listing, and the ETag of each
  // file as this device last took it in.
  const spelled = new Map();
  const taken = new Map();

  async function listRecords() {
    const files = (await folder.list()).filter((file) => isRecordName(file.name));
    spelled.clear();
    for (const file of files) spelled.set(file.name.toLowerCase(), file.name);
    return files;
  }

  // A lock whose release never got through (the connection gone) would keep this device out of
  // its own file until the lock times out: it is released before the next push of that file.
  const leftLocks = new Map();

  async function releaseLeftLock(name) {
    const token = leftLocks.get(name);
    if (!token) return;
    leftLocks.delete(name);
    await folder.unlock(name, token).catch(() => {});
  }

  const remoteName = (name) => spelled.get(name.toLowerCase()) || name;

  async function readSettled(name) {
    for (let tries = 0; ; ++tries) {
      const found = await folder.read(name);
      if (!found) return null;
      if (!found.etag) throw new FolderError('the class folder\'s server does not tell when a file changed (no ETag)');
      if (!found.etag.startsWith('W/') || tries >= 3) return found;
      await sleep(weakTagWait);
    }
  }

  // The device's copy made the folder's `text` plus what is still waiting, unless a write of
  // that file is still unjudged.
  async function adopt(name, text) {
    if (waiting.entry(name)?.sent) return false;
    await replaceLocal(name, waiting.copyOf(name, text));
    return true;
  }

  // Lists the folder when a waiting file's spelling there is not known yet.
  async function learnSpellings(everything) {
    const unknown = waiting.waitingFiles().some((name) => !spelled.has(name.toLowerCase()));
    return everything || unknown ? listRecords() : [];
  }

  // The push of one file: under the file's lock where the server keeps locks, else by ETag.
  // A write not known to be in the file (an answer lost, or a 412 that may answer a repeat the
  // browser made of a write that landed) stays noted as sent until a read of the file judges it.
  async function pushFile(name) {
    const where = remoteName(name);
    for (let attempt = 0; attempt < attemptsPerPush; ++attempt) {
      const entry = waiting.entry(name);
      if (!entry || !(entry.emptied || entry.lines || entry.sent)) return;
      await releaseLeftLock(where);
      const token = await folder.lock(where);
      if (token === 'busy') {
        await pause(attempt);
        continue;
      }
      try {
        const found = token ? await folder.read(where) : await readSettled(where);
        const text = found ? found.text : '';
        if (entry.sent) {
          if (found && writeLanded(text, entry.sent.base, entry.sent.target)) waiting.sendLanded(name);
          else waiting.sendRefused(name);
          continue;
        }
        const target = waiting.beginSend(name, text);
        let written;
        try {
          written = await folder.write(where, target, { token, etag: found ? found.etag : null });
        } catch (error) {
          if (error.written === false) waiting.sendRefused(name);
          throw error;
        }
        if (!written) continue;
        waiting.sendLanded(name);
        spelled.set(name.toLowerCase(), where);
        taken.delete(where);
        await adopt(name, target);
      } finally {
        if (token) folder.unlock(where, token).catch(() => leftLocks.set(where, token));
      }
    }
    if (waiting.entry(name)?.lines) throw new FolderError('the class folder is busy; trying again soon');
  }

  return {
    // Every waiting file pushed; then, with `everything`, every record in the folder that changed
    // since this device last took it in read into this device. Throws a FolderError when the folder cannot be reached or refuses.
    async run({ everything = false } = {}) {
      const files = await learnSpellings(everything);
      for (const name of waiting.waitingFiles()) await pushFile(name);
      if (!everything) return;
      for (const { name, etag } of files) {
        if (waiting.entry(name)?.sent || (etag && taken.get(name) === etag)) continue;
        const found = await folder.read(name);
        if (found && await adopt(name, found.text)) taken.set(name, found.etag);
      }
    },
  };
}
