// What the game's C++ calls in the page (src/platform/web/page_bridge.h), and the user files'
// storage. The page's own side is its modules, reached through the global `figgleberry` that
// page.js sets.
mergeInto(LibraryManager.library, {
  // What page.js needs of the program's memory, which only this side sees.
  $figgleberryMemory__postset:
    'Module["placeFrame"] = function (width, height) {' +
    '  var at = Module["_figgleberry_place_frame"](width, height) >> 2;' +
    '  return [HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]];' +
    '};' +
    'Module["fillTones"] = function (count) {' +
    '  var at = Module["_figgleberry_fill_tones"](count);' +
    '  return at ? HEAPF32.subarray(at >> 2, (at >> 2) + count) : null;' +
    '};',
  $figgleberryMemory: {},

  figgleberry_show_frame__deps: ['$figgleberryMemory'],
  figgleberry_show_frame: function (shown, hidden, width, height) {
    var bytes = width * height * 4;
    figgleberry.showFrame(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, shown, bytes), width, height),
                          hidden ? new ImageData(new Uint8ClampedArray(HEAPU8.buffer, hidden, bytes), width, height) : null);
  },

  figgleberry_show_text: function (rows) {
    figgleberry.showText(UTF8ToString(rows));
  },

  figgleberry_wait_key: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      figgleberry.waitForKey(milliseconds).then(wakeUp);
    });
  },

  figgleberry_key_waiting: function () {
    return figgleberry.keyWaiting() ? 1 : 0;
  },

  figgleberry_take_key: function (buffer, size) {
    var key = figgleberry.takeKey();
    if (!key) return -1;
    stringToUTF8(key.key, buffer, size);
    return (key.control ? 1 : 0) | (key.alt ? 2 : 0);
  },

  figgleberry_sound_rate: function () {
    return figgleberry.sound.rate();
  },

  figgleberry_sound_runs: function () {
    return figgleberry.sound.runs() ? 1 : 0;
  },

  figgleberry_walk_tones_after: function (milliseconds) {
    figgleberry.sound.walkAfter(milliseconds);
  },

  figgleberry_print: function (text) {
    figgleberry.print(UTF8ToString(text));
  },

  figgleberry_goodbye: function (message) {
    figgleberry.goodbye(UTF8ToString(message));
  },

  figgleberry_lock_files__deps: ['$figgleberryFiles'],
  figgleberry_lock_files: function (descriptor, exclusive) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(descriptor);
      figgleberryFiles.lock(stream ? stream.path : null, exclusive !== 0).then(
        function () { wakeUp(0); },
        function () { wakeUp({{{ cDefine('EWOULDBLOCK') }}}); });
    });
  },

  // A file's fsync stores it in the browser's storage before the game goes on.
  fd_sync__deps: ['$figgleberryFiles'],
  fd_sync__sig: 'ii',
  fd_sync: function (descriptor) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(descriptor);
      if (!stream) return wakeUp({{{ cDefine('EBADF') }}});
      figgleberryFiles.store(stream).then(
        function () { wakeUp(0); },
        function () { wakeUp({{{ cDefine('EIO') }}}); });
    });
  },

  // The user files live in memory (MEMFS under IDBFS) and in the browser's IndexedDB. Each tab has
  // its own memory, so IndexedDB is the truth: every lock re-reads it, every fsync writes it, both
  // under one Web Lock for all tabs of the site, so no tab writes back a copy older than another's.
  $figgleberryFiles__deps: ['$FS', '$IDBFS', '$PATH', '$PATH_FS'],
  $figgleberryFiles__postset: 'Module["figgleberryFiles"] = figgleberryFiles;',
  $figgleberryFiles: {
    folder: '/figgleberry',
    // Without IndexedDB (some private windows) the files live in this tab's memory only.
    unavailable: false,
    lockName: 'figgleberry-user-files',
    release: null,
    queue: null,

    // Before main: the folder, with what the browser has kept.
    mount: function () {
      FS.mkdir(figgleberryFiles.folder);
      FS.mount(IDBFS, {}, figgleberryFiles.folder);
      // A removed file must leave storage too, or the next lock would read it back.
      var unlink = FS.unlink;
      FS.unlink = function (path) {
        unlink(path);
        var absolute = PATH_FS.resolve(path);
        if (absolute.startsWith(figgleberryFiles.folder + '/')) figgleberryFiles.removed(absolute);
      };
      return figgleberryFiles.run(function () { return figgleberryFiles.reread(null, null); }).catch(function (error) {
        figgleberryFiles.unavailable = true;
        throw error;
      });
    },

    // One storage step after the other within this tab.
    run: function (step) {
      var result = (figgleberryFiles.queue || Promise.resolve()).then(step);
      figgleberryFiles.queue = result.catch(function () {});
      return result;
    },

    mountPoint: function () {
      return FS.lookupPath(figgleberryFiles.folder).node.mount;
    },

    // The lock is held only while a line is added, a few milliseconds: a tab that waits longer
    // than `patience` gives up (the game reports the file as locked), and a holder that somehow
    // never stores lets go after as long.
    patience: 3000,
    watchdog: null,

    acquire: function () {
      if (figgleberryFiles.release || !navigator.locks) return Promise.resolve();
      return new Promise(function (granted, failed) {
        var options = window.AbortSignal && AbortSignal.timeout ? { signal: AbortSignal.timeout(figgleberryFiles.patience) } : {};
        navigator.locks.request(figgleberryFiles.lockName, options, function () {
          return new Promise(function (release) {
            figgleberryFiles.release = release;
            figgleberryFiles.watchdog = setTimeout(figgleberryFiles.letGo, figgleberryFiles.patience);
            granted();
          });
        }).catch(failed);
      });
    },

    letGo: function () {
      clearTimeout(figgleberryFiles.watchdog);
      var release = figgleberryFiles.release;
      figgleberryFiles.release = null;
      if (release) release();
    },

    // Memory takes what storage holds. A file this tab has just made (`kept`) is not in storage
    // yet and stays; a file this tab has just removed (`gone`) stays removed.
    reread: function (kept, gone) {
      if (figgleberryFiles.unavailable) return Promise.resolve();
      var mount = figgleberryFiles.mountPoint();
      return new Promise(function (done, failed) {
        IDBFS.getLocalSet(mount, function (error, local) {
          if (error) return failed(error);
          IDBFS.getRemoteSet(mount, function (error, remote) {
            if (error) return failed(error);
            if (kept && local.entries[kept] && !remote.entries[kept]) remote.entries[kept] = local.entries[kept];
            if (gone) delete remote.entries[gone];
            IDBFS.reconcile(remote, local, function (error) { error ? failed(error) : done(); });
          });
        });
      });
    },

    write: function () {
      if (figgleberryFiles.unavailable) return Promise.resolve();
      var mount = figgleberryFiles.mountPoint();
      return new Promise(function (done, failed) {
        IDBFS.syncfs(mount, false, function (error) { error ? failed(error) : done(); });
      });
    },

    // The lock is held from a file's opening for adding until its fsync; a file opened for reading
    // only needs what storage holds at that moment.
    lock: function (path, exclusive) {
      return figgleberryFiles.run(function () {
        return figgleberryFiles.acquire().then(function () {
          return figgleberryFiles.reread(path, null);
        }).then(function () {
          if (!exclusive) figgleberryFiles.letGo();
        }, function (error) {
          figgleberryFiles.letGo();
          throw error;
        });
      });
    },

    store: function (stream) {
      // The folder's own fsync has nothing left to store: its file's fsync stored the name.
      if (FS.isDir(stream.node.mode)) return Promise.resolve();
      return figgleberryFiles.run(function () {
        var held = figgleberryFiles.release !== null;
        return figgleberryFiles.acquire().then(function () {
          return held ? null : figgleberryFiles.reread(stream.path, null);
        }).then(figgleberryFiles.write).finally(figgleberryFiles.letGo);
      });
    },

    // For the parent's buttons: the names of the user files, one file's bytes, and a file loaded
    // back, each as storage holds it at that moment, under the same lock as the game's own steps.
    underLock: function (step) {
      return figgleberryFiles.run(function () {
        return figgleberryFiles.acquire().then(function () {
          return figgleberryFiles.reread(null, null);
        }).then(step).finally(figgleberryFiles.letGo);
      });
    },

    names: function () {
      return figgleberryFiles.underLock(function () {
        return FS.readdir(figgleberryFiles.folder).filter(function (name) {
          return FS.isFile(FS.stat(figgleberryFiles.folder + '/' + name).mode);
        }).sort();
      });
    },

    contents: function (name) {
      return figgleberryFiles.underLock(function () {
        return FS.readFile(figgleberryFiles.folder + '/' + name);
      });
    },

    // A loaded file replaces the child's file of the same name in any letter case, as the game
    // would find it.
    load: function (name, bytes) {
      return figgleberryFiles.underLock(function () {
        var same = FS.readdir(figgleberryFiles.folder).filter(function (existing) {
          return existing.toLowerCase() === name.toLowerCase();
        }).sort();
        var path = figgleberryFiles.folder + '/' + (same.length > 0 ? same[0] : name);
        FS.writeFile(path, bytes);
        return figgleberryFiles.write().then(function () { return PATH.basename(path); });
      });
    },

    removed: function (path) {
      figgleberryFiles.run(function () {
        return figgleberryFiles.acquire().then(function () {
          return figgleberryFiles.reread(null, path);
        }).then(figgleberryFiles.write).finally(figgleberryFiles.letGo);
      });
    },
  },
});
