// The page around the game: the start gesture, the canvas, the keys, Web Audio, printing and the
// goodbye. The program reaches it through library.js; it starts the program with Module.callMain.
'use strict';

var figgleberry = (function () {
  var canvas = document.getElementById('screen');
  var drawing = canvas.getContext('2d', { alpha: false });
  var mirror = document.getElementById('screen-text');
  var invitation = document.getElementById('start');
  var blinkHalfPeriod = 250;
  var phases = [];
  var shownText = '';
  var placement = null;
  var blinkTimer = null;
  var canvasSize = null;
  var started = false;
  var runtimeReady = false;
  var startWanted = false;
  var finished = false;
  var keyWaiter = null;
  var keys = [];

  // --- sound ---------------------------------------------------------------------------------
  // The context is made at load, because making one costs tens of milliseconds; it may run only
  // after a gesture. While nothing plays it is suspended and nothing processes.
  var sound = (function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    var context = null;
    try {
      context = Context ? new Context() : null;
    } catch (error) {
      context = null;
    }
    var allowed = false;
    var processor = null;
    var walkTimer = null;
    var bufferSamples = 1024;

    function stop() {
      if (!processor) return;
      processor.onaudioprocess = null;
      processor.disconnect();
      processor = null;
      context.suspend();
    }

    function process(event) {
      var out = event.outputBuffer.getChannelData(0);
      var samples = Module.fillTones(out.length);
      if (!samples) {
        out.fill(0);
        stop();
        return;
      }
      out.set(samples);
    }

    return {
      // In the start gesture: the one moment a browser lets sound begin. Settles either way, soon.
      unlock: function () {
        if (!context) {
          document.body.dataset.sound = 'off';
          return Promise.resolve();
        }
        var resumed = context.resume().then(function () {
          allowed = context.state === 'running';
          if (!processor) context.suspend();
        }, function () {});
        return Promise.race([resumed, new Promise(function (done) { setTimeout(done, 300); })]).then(function () {
          // Whether the game is heard, for whoever looks at the page.
          document.body.dataset.sound = allowed ? 'on' : 'off';
        });
      },
      rate: function () {
        return context ? context.sampleRate : 48000;
      },
      runs: function () {
        if (!context || !allowed) return false;
        if (!processor) {
          processor = context.createScriptProcessor(bufferSamples, 0, 1);
          processor.onaudioprocess = process;
          processor.connect(context.destination);
          context.resume();
        }
        return true;
      },
      walkAfter: function (milliseconds) {
        clearTimeout(walkTimer);
        walkTimer = null;
        if (milliseconds < 0) return;
        walkTimer = setTimeout(function () {
          walkTimer = null;
          Module._figgleberry_walk_tones();
        }, milliseconds);
      },
    };
  })();

  // --- screen --------------------------------------------------------------------------------
  // The bars are painted only when the canvas changes size; a new frame or a blink phase redraws
  // the frame alone.
  function draw() {
    if (!canvasSize || phases.length === 0 || !placement) return;
    var phase = phases.length > 1 ? Math.floor(performance.now() / blinkHalfPeriod) % 2 : 0;
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(phases[phase], placement[0], placement[1], placement[2], placement[3]);
  }

  function paintBars() {
    drawing.fillStyle = '#000';
    drawing.fillRect(0, 0, canvas.width, canvas.height);
  }

  // The canvas has as many pixels as the screen shows there, so that the zoom is a whole number of
  // real pixels per font pixel and nothing is smoothed.
  function resizeTo(width, height) {
    if (width === 0 || height === 0) return;
    canvas.width = width;
    canvas.height = height;
    canvasSize = [width, height];
    placement = runtimeReady ? Module.placeFrame(width, height) : null;
    paintBars();
    draw();
  }

  function watchSize() {
    if (window.ResizeObserver) {
      var observer = new ResizeObserver(function (entries) {
        var entry = entries[0];
        var ratio = window.devicePixelRatio || 1;
        var width = Math.round(entry.contentRect.width * ratio);
        var height = Math.round(entry.contentRect.height * ratio);
        // The browser's own count of device pixels is exact where the product above is rounded;
        // an emulated pixel ratio leaves it at CSS pixels, so it is taken only when it agrees.
        var exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
          width = exact.inlineSize;
          height = exact.blockSize;
        }
        resizeTo(width, height);
      });
      try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.observe(canvas);
      }
    }
  }

  function turnBlinkPhase() {
    draw();
    var now = performance.now();
    blinkTimer = setTimeout(turnBlinkPhase, blinkHalfPeriod - (now % blinkHalfPeriod) + 1);
  }

  function layer(image) {
    var layerCanvas = document.createElement('canvas');
    layerCanvas.width = image.width;
    layerCanvas.height = image.height;
    layerCanvas.getContext('2d').putImageData(image, 0, 0);
    return layerCanvas;
  }

  function showFrame(shown, hidden) {
    phases = hidden ? [layer(shown), layer(hidden)] : [layer(shown)];
    if (canvasSize && !placement) placement = Module.placeFrame(canvasSize[0], canvasSize[1]);
    draw();
    clearTimeout(blinkTimer);
    blinkTimer = null;
    if (hidden) turnBlinkPhase();
    window.dispatchEvent(new Event('figgleberry-frame'));
  }

  function showText(rows) {
    if (rows === shownText) return;
    shownText = rows;
    mirror.textContent = rows;
  }

  function toggleFullScreen() {
    var game = document.getElementById('game');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (game.requestFullscreen) {
      game.requestFullscreen().catch(function () {});
    }
  }

  // --- keys ----------------------------------------------------------------------------------
  function queueKey(key, control, alt) {
    keys.push({ key: key, control: control, alt: alt });
    if (keyWaiter) keyWaiter();
  }

  function waitForKey(milliseconds) {
    return new Promise(function (resolve) {
      if (keys.length > 0) return resolve(1);
      var timer = null;
      keyWaiter = function () {
        clearTimeout(timer);
        keyWaiter = null;
        resolve(1);
      };
      if (milliseconds >= 0) {
        timer = setTimeout(function () {
          keyWaiter = null;
          resolve(0);
        }, milliseconds);
      }
    });
  }

  function onKeyDown(event) {
    if (finished) return;
    sawRealKey = true;
    keypad.hidden = true;
    if (!started) {
      event.preventDefault();
      requestStart();
      return;
    }
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    // Backspace, the arrows, Space, Tab and the function keys would scroll or leave the page; the
    // browser's own shortcuts (with Ctrl or the command key) stay the browser's.
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
    queueKey(event.key, event.ctrlKey, event.altKey);
  }

  // --- the keypad, for a tablet or a phone ----------------------------------------------------
  // Shown once the screen is touched and the page has seen no key of a real keyboard; a real key
  // hides it again. Digits, Enter, Backspace and Esc answer every field; ABC gives the letters of
  // the name and the menus.
  var keypad = document.getElementById('keypad');
  var sawRealKey = false;

  function buildLetterKeys() {
    var letters = document.getElementById('letter-keys');
    for (var code = 65; code <= 90; ++code) {
      var button = document.createElement('button');
      button.dataset.key = String.fromCharCode(code);
      button.textContent = button.dataset.key;
      letters.appendChild(button);
    }
  }

  function showKeypadForTouch(event) {
    if (event.pointerType === 'touch' && !sawRealKey && !finished) keypad.hidden = false;
  }

  function onKeypad(event) {
    var button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    if (button.id === 'letters-or-digits') {
      var letters = document.getElementById('letter-keys');
      letters.hidden = !letters.hidden;
      document.getElementById('digit-keys').hidden = !letters.hidden;
      button.textContent = letters.hidden ? 'ABC' : '123';
      return;
    }
    if (!started) {
      requestStart();
      return;
    }
    queueKey(button.dataset.key, false, false);
  }

  // --- a child's file, for the parent ---------------------------------------------------------
  // A user file's name as the game makes it: up to eight characters of a first name and .DAT.
  var userFileName = /^[A-Za-z0-9_-]{1,8}\.dat$/i;
  var fileNote = document.getElementById('file-note');

  function listChildFiles() {
    var select = document.getElementById('child-files');
    return Module.figgleberryFiles.names().then(function (names) {
      var chosen = select.value;
      select.textContent = '';
      names.forEach(function (name) {
        var option = document.createElement('option');
        option.value = name;
        option.textContent = name;
        select.appendChild(option);
      });
      if (names.indexOf(chosen) >= 0) select.value = chosen;
      return names;
    });
  }

  function downloadChildFile() {
    var name = document.getElementById('child-files').value;
    if (!name) return;
    Module.figgleberryFiles.contents(name).then(function (bytes) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    });
  }

  function loadChildFile(event) {
    var file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    if (!userFileName.test(file.name)) {
      fileNote.textContent = file.name + ' is not a child\'s file (NAME.DAT)';
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      return Module.figgleberryFiles.load(file.name, new Uint8Array(buffer));
    }).then(function (name) {
      fileNote.textContent = name + ' loaded';
      return listChildFiles();
    }, function () {
      fileNote.textContent = 'could not load ' + file.name;
    });
  }

  // --- start and end -------------------------------------------------------------------------
  function begin() {
    started = true;
    invitation.hidden = true;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    sound.unlocked.then(function () {
      Module.callMain([]);
    });
  }

  function requestStart() {
    if (startWanted) return;
    startWanted = true;
    sound.unlocked = sound.unlock();
    if (runtimeReady) begin();
  }

  function goodbye(message) {
    finished = true;
    clearTimeout(blinkTimer);
    document.getElementById('game').hidden = true;
    document.getElementById('keypad').hidden = true;
    var farewell = document.getElementById('goodbye');
    document.getElementById('goodbye-message').textContent = message;
    farewell.hidden = false;
    if (document.fullscreenElement) document.exitFullscreen();
  }

  // --- printing ------------------------------------------------------------------------------
  function printoutPage(text) {
    var page = document.implementation.createHTMLDocument('Figgleberry');
    var style = page.createElement('style');
    // 66 lines of 80 characters fit one sheet of A4 or Letter, as on a line printer.
    style.textContent = '@page { margin: 12mm 15mm; } html, body { margin: 0; background: #fff; color: #000; }' +
      ' pre { margin: 0; font: 9.5pt/1.1 "DejaVu Sans Mono", "Courier New", monospace; white-space: pre; }';
    page.head.appendChild(style);
    var pre = page.createElement('pre');
    pre.textContent = text;
    page.body.appendChild(pre);
    return '<!doctype html>' + page.documentElement.outerHTML;
  }

  // From a frame of its own, so that only the printout is printed; the keys come back to the game
  // afterwards, not to the frame.
  function print(text) {
    var old = document.getElementById('printout');
    if (old) old.remove();
    var frame = document.createElement('iframe');
    frame.id = 'printout';
    frame.title = 'Printout';
    frame.setAttribute('aria-hidden', 'true');
    frame.tabIndex = -1;
    frame.onload = function () {
      try {
        frame.contentWindow.print();
      } finally {
        window.focus();
        canvas.focus();
      }
    };
    frame.srcdoc = printoutPage(text);
    document.body.appendChild(frame);
  }

  // --- the page ------------------------------------------------------------------------------
  window.addEventListener('keydown', onKeyDown);
  buildLetterKeys();
  window.addEventListener('pointerdown', showKeypadForTouch, true);
  keypad.addEventListener('pointerdown', onKeypad);
  invitation.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    requestStart();
  });
  document.getElementById('full-screen').addEventListener('click', function (event) {
    toggleFullScreen();
    event.currentTarget.blur();
  });
  watchSize();
  var childFiles = document.getElementById('child-files');
  childFiles.addEventListener('pointerdown', listChildFiles);
  childFiles.addEventListener('focus', listChildFiles);
  document.getElementById('download').addEventListener('click', function (event) {
    event.currentTarget.blur();
    listChildFiles().then(downloadChildFile);
  });
  document.getElementById('upload').addEventListener('change', loadChildFile);
  // Offline after one visit; a page opened from a file has no service worker (nor needs one).
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  }

  window.Module = {
    preRun: [function () {
      Module.addRunDependency('user-files');
      Module.figgleberryFiles.mount().catch(function (error) {
        console.error('figgleberry: the browser keeps no files', error);
      }).finally(function () {
        Module.removeRunDependency('user-files');
      });
    }],
    onRuntimeInitialized: function () {
      runtimeReady = true;
      if (canvasSize) placement = Module.placeFrame(canvasSize[0], canvasSize[1]);
      document.body.dataset.ready = 'true';
      listChildFiles();
      if (startWanted) begin();
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  return {
    keys: keys,
    sound: sound,
    showFrame: showFrame,
    showText: showText,
    waitForKey: waitForKey,
    queueKey: queueKey,
    print: print,
    goodbye: goodbye,
  };
})();
