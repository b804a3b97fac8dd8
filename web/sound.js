// Web Audio for the tone queue: the program's synthesizer fills every buffer of samples.
// The context is made at load, because making one costs tens of milliseconds; it may run only
// after a gesture. While nothing plays it is suspended and nothing processes.
export function createSound() {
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
}
