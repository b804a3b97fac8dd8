// What the game's C++ calls in the page (src/platform/web/page_bridge.h), and the user files'
// folder over the page's storage module. The page's own side is its modules, reached through the
// global `figgleberry` that page.js sets.
mergeInto(LibraryManager.library, {
  // What page.js needs of the program's memory, which only this side sees.
  $figgleberryMemory__postset:
    'Module["placeFrame"] = function (width, height) {' +
    '  var at = Module["_figgleberry_place_frame"](width, height) >> 2;' +
    '  return { x: HEAP32[at], y: HEAP32[at + 1], width: HEAP32[at + 2], height: HEAP32[at + 3], zoom: HEAP32[at + 4] };' +
    '};' +
    'Module["fillTones"] = function (count) {' +
    '  var at = Module["_figgleberry_fill_tones"](count);' +
    '  return at ? HEAPF32.subarray(at >> 2, (at >> 2) + count) : null;' +
    '};',
  $figgleberryMemory: {},

  // The page's own script did not run (a frame that may not load its modules, a file missing):
  // nothing of the page can say so, so the program's script does, once, where the child would
  // press to play.
  $figgleberryPageCheck__postset:
    'if (typeof figgleberry === "undefined" && typeof document !== "undefined" && document.getElementById("start")) {' +
    '  var start = document.getElementById("start");' +
    '  start.textContent = "The game could not be loaded: the page\'s script did not arrive. Reload the page, or open it in a tab of its own.";' +
    '  start.setAttribute("role", "alert");' +
    '}',
  $figgleberryPageCheck: {},

  figgleberry_show_frame__deps: ['$figgleberryMemory', '$figgleberryPageCheck'],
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

  figgleberry_await_keys: function (keys) {
    figgleberry.awaitKeys(['any', 'digits', 'menu-letter', 'name'][keys]);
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

  // Before a file is read or added to, this tab's copy takes what storage holds now: another tab
  // may have added a line since.
  figgleberry_refresh_file__deps: ['$figgleberryFiles'],
  figgleberry_refresh_file: function (descriptor) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(descriptor);
      if (!stream) return wakeUp({{{ cDefine('EBADF') }}});
      figgleberryFiles.refresh(stream.path).then(
        function () { wakeUp(0); },
        function () { wakeUp({{{ cDefine('EIO') }}}); });
    });
  },

  // What the game is told of a change storage did not keep: a full storage is a full disk.
  $figgleberryStorageErrno: function (error) {
    return error && error.name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}};
  },

  // A file's fsync keeps the game's change in storage before the game goes on.
  fd_sync__deps: ['$figgleberryFiles', '$figgleberryStorageErrno'],
  fd_sync__sig: 'ii',
  fd_sync: function (descriptor) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream = FS.getStream(descriptor);
      if (!stream) return wakeUp({{{ cDefine('EBADF') }}});
      if (FS.isDir(stream.node.mode)) return wakeUp(0);
      figgleberryFiles.keep(stream.path).then(
        function () { wakeUp(0); },
        function (error) { wakeUp(figgleberryStorageErrno(error)); });
    });
  },

  // A removal leaves storage before the game goes on, so nothing removes the file the game makes
  // again right after it.
  figgleberry_remove_file__deps: ['$figgleberryFiles'],
  figgleberry_remove_file: function (path) {
    return Asyncify.handleSleep(function (wakeUp) {
      var absolute = PATH_FS.resolve(UTF8ToString(path));
      try {
        FS.unlink(absolute);
      } catch (error) {
        return wakeUp(error.errno || {{{ cDefine('EIO') }}});
      }
      figgleberryFiles.removed(absolute).then(
        function () { wakeUp(0); },
        function () { wakeUp({{{ cDefine('EIO') }}}); });
    });
  },

  // The user files' folder is this tab's working copy (MEMFS) of the page's storage (storage.js),
  // which holds the truth for all tabs. A change the game makes between a file's flock (which
  // refreshes it) and its fsync goes to storage as what it adds to the bytes seen at the flock, so
  // that one transaction puts it after whatever another tab has added meanwhile.
  $figgleberryFiles__deps: ['$FS', '$PATH', '$PATH_FS'],
  $figgleberryFiles__postset: 'Module["figgleberryFiles"] = figgleberryFiles;',
  $figgleberryFiles: {
    folder: '/figgleberry',
    storage: null,
    // Path -> the bytes storage held at the file's last refresh or fsync.
    seen: {},

    // Before main: the folder, with the records storage keeps.
    mount: function (storage) {
      figgleberryFiles.storage = storage;
      FS.mkdir(figgleberryFiles.folder);
      return storage.names().then(function (names) {
        return Promise.all(names.map(function (name) {
          return storage.read(name).then(function (bytes) {
            if (bytes) FS.writeFile(figgleberryFiles.folder + '/' + name, bytes);
          });
        }));
      });
    },

    inFolder: function (path) {
      return path.startsWith(figgleberryFiles.folder + '/');
    },

    // The copy becomes the record as stored; a record another tab removed leaves it empty.
    refresh: function (path) {
      if (!figgleberryFiles.inFolder(path)) return Promise.resolve();
      return figgleberryFiles.storage.read(PATH.basename(path)).then(function (bytes) {
        var record = bytes || new Uint8Array(0);
        FS.writeFile(path, record);
        figgleberryFiles.seen[path] = record;
      });
    },

    keep: function (path) {
      if (!figgleberryFiles.inFolder(path)) return Promise.resolve();
      var now = FS.readFile(path);
      var before = figgleberryFiles.seen[path] || new Uint8Array(0);
      var same = 0;
      while (same < before.length && same < now.length && before[same] === now[same]) ++same;
      // What the game cut (a mark of the file's end) and what it added after.
      return figgleberryFiles.storage.append(PATH.basename(path), now.subarray(same), before.subarray(same))
        .then(function (record) {
          figgleberryFiles.seen[path] = record;
        });
    },

    removed: function (path) {
      delete figgleberryFiles.seen[path];
      if (!figgleberryFiles.inFolder(path)) return Promise.resolve();
      return figgleberryFiles.storage.remove(PATH.basename(path));
    },
  },
});
