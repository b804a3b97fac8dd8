// Web Audio for the tone queue: the program's synthesizer makes every buffer of samples on this
// thread, and a worklet (tone-worklet.js) plays them on the audio thread. The context is made at
// load, because making one costs tens of milliseconds; it may run only after a gesture, and some
// browsers take a second or more to start it. Until it first runs the program walks its tunes in
// silence; from then on they are heard. A few seconds after the last tune it is suspended and
// nothing processes.

import { ToneBuffers } from './tone-worklet.js';

const WORKLET = 'tone-worklet.js';
const PROCESSOR = 'figgleberry-tones';
// 21 ms at 48 kHz. Four buffers ahead outlast a busy moment of this thread without the music
// lagging the screen by a noticeable time.
const BUFFER_SAMPLES = 1024;
const BUFFERS_AHEAD = 4;
// Firefox may take a second or two to resume a suspended context, so it stays running through the
// short pauses between the tunes of a game, and is suspended only once the game sits idle.
const SUSPEND_AFTER_QUIET_MS = 5000;

function makeContext() {
  const Context = window.AudioContext || window.webkitAudioContext;
  try {
    return Context ? new Context() : null;
  } catch (error) {
    return null;
  }
}

// The single-file page carries the worklet's code in an element of its own, since a page opened
// from a file may load no module from beside it. As a data address, since chromium loads no
// worklet from a blob address a file's page made.
function workletAddress() {
  const inline = document.getElementById('tone-worklet');
  if (!inline) return new URL(WORKLET, document.baseURI).href;
  return `data:text/javascript;charset=utf-8,${encodeURIComponent(inline.textContent)}`;
}

// The player on the audio thread, or where a page has no worklets (they need a secure context:
// https, localhost or a file) the same buffers played on this thread. Resolves to a function that
// takes the page's messages.
function startPlayback(context, askForMore) {
  if (!context.audioWorklet) {
    const tones = new ToneBuffers(askForMore);
    const processor = context.createScriptProcessor(BUFFER_SAMPLES, 0, 1);
    processor.onaudioprocess = (event) => tones.play(event.outputBuffer.getChannelData(0));
    processor.connect(context.destination);
    return Promise.resolve((message) => tones.take(message));
  }
  return context.audioWorklet.addModule(workletAddress()).then(() => {
    const node = new AudioWorkletNode(context, PROCESSOR, {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
    });
    node.port.onmessage = askForMore;
    node.connect(context.destination);
    return (message) => node.port.postMessage(message, message instanceof Float32Array ? [message.buffer] : []);
  });
}

export function createSound() {
  const context = makeContext();
  let post = null;
  // The context has run since the start gesture, so sound is allowed from now on.
  let allowed = false;
  // The program's samples are flowing to the worklet.
  let pulling = false;
  let walkTimer = null;
  let suspendTimer = null;

  function suspendLater() {
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(() => {
      suspendTimer = null;
      if (!pulling) context.suspend();
    }, SUSPEND_AFTER_QUIET_MS);
  }

  // Whether the game is heard, for whoever looks at the page: said as soon as the context runs.
  function tell() {
    document.body.dataset.sound = allowed && post ? 'on' : 'off';
  }

  function send() {
    if (!pulling) return;
    const samples = Module.fillTones(BUFFER_SAMPLES);
    if (!samples) {
      stop();
      return;
    }
    post(new Float32Array(samples));
  }

  // The queue has been quiet for a while: what the worklet still holds is silence too.
  function stop() {
    pulling = false;
    post(null);
    suspendLater();
  }

  if (context) {
    startPlayback(context, send).then((poster) => {
      post = poster;
      if (allowed) tell();
    }, (error) => console.warn('figgleberry: no sound', error));
    context.addEventListener('statechange', () => {
      if (context.state !== 'running' || allowed) return;
      allowed = true;
      tell();
      if (!pulling) suspendLater();
    });
  }

  return {
    // In the start gesture: the one moment a browser lets sound begin. Nothing waits for it.
    unlock() {
      tell();
      if (context) context.resume().catch(() => {});
    },
    rate() {
      return context ? context.sampleRate : 48000;
    },
    runs() {
      if (!allowed || !post) return false;
      clearTimeout(suspendTimer);
      suspendTimer = null;
      if (!pulling) {
        pulling = true;
        post(BUFFERS_AHEAD);
        if (context.state !== 'running') context.resume();
      }
      return true;
    },
    walkAfter(milliseconds) {
      clearTimeout(walkTimer);
      walkTimer = null;
      if (milliseconds < 0) return;
      walkTimer = setTimeout(() => {
        walkTimer = null;
        Module._figgleberry_walk_tones();
      }, milliseconds);
    },
  };
}
