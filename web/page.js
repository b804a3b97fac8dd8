// The page around the game: wires the screen, the keys, the screen-reader text, sound, printing and
// the parents' toolbar to each other and to the program, which reaches them through library.js
// (as `figgleberry`) and which this starts with Module.callMain after the child's start gesture.
import { createScreen, toggleFullScreen } from './screen.js';
import { createKeys } from './keys.js';
import { createMirror } from './mirror.js';
import { createSound } from './sound.js';
import { print } from './printing.js';
import { createChildFiles } from './child-files.js';
import { offerKeepingRecords } from './keep-records.js';
import { openStorage } from './storage.js';

const game = document.getElementById('game');
const invitation = document.getElementById('start');
let started = false;
let runtimeReady = false;
let startWanted = false;
let finished = false;

const screen = createScreen(document.getElementById('screen'), game);
const mirror = createMirror(document.getElementById('screen-text'), document.getElementById('screen-news'));
const sound = createSound();
// Opened at once, so that the program finds its files as soon as it is loaded.
const opening = openStorage();
const childFiles = createChildFiles(opening);
const keys = createKeys({
  started: () => started,
  finished: () => finished,
  requestStart,
  toggleFullScreen: () => toggleFullScreen(game),
});

function begin() {
  started = true;
  invitation.hidden = true;
  Module.callMain([]);
}

function requestStart() {
  if (startWanted) return;
  startWanted = true;
  sound.unlock();
  if (runtimeReady) begin();
}

function goodbye(message) {
  finished = true;
  screen.stop();
  game.hidden = true;
  keys.hideKeypad();
  document.getElementById('goodbye-message').textContent = message;
  document.getElementById('goodbye').hidden = false;
  if (document.fullscreenElement) document.exitFullscreen();
}

// Whatever keeps the game from loading is said where the child would press to play.
function showLoadFailure(reason) {
  invitation.textContent = `The game could not be loaded: ${reason}. Reload the page, or open it in a tab of its own.`;
  invitation.setAttribute('role', 'alert');
}

document.querySelector('script[src="figgleberry.js"]')?.addEventListener('error', () => {
  showLoadFailure('its program did not arrive');
});
invitation.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  requestStart();
});
document.getElementById('full-screen').addEventListener('click', (event) => {
  toggleFullScreen(game);
  event.currentTarget.blur();
});
offerKeepingRecords(document.getElementById('keep-records'), document.getElementById('keep-note'));
// Offline after one visit; a page opened from a file has no service worker (nor needs one).
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}

// What the program's side (library.js) calls.
window.figgleberry = {
  sound,
  showFrame: screen.showFrame,
  showText: mirror.show,
  waitForKey: keys.waitForKey,
  keyWaiting: keys.waiting,
  takeKey: keys.take,
  awaitKeys: keys.awaitKeys,
  print: (text) => print(text, () => window.focus()),
  goodbye,
};

// Read by the program's script, which runs after this one.
window.Module = {
  preRun: [() => {
    Module.addRunDependency('user-files');
    opening.then((files) => Module.figgleberryFiles.mount(files)).catch((error) => {
      console.error('figgleberry: the user files could not be read', error);
    }).finally(() => {
      Module.removeRunDependency('user-files');
    });
  }],
  onRuntimeInitialized: () => {
    runtimeReady = true;
    screen.placeWith(Module.placeFrame);
    document.body.dataset.ready = 'true';
    childFiles.list();
    if (startWanted) begin();
  },
  onAbort: () => showLoadFailure('its program did not start here'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
