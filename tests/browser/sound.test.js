// Sound in the browser: played through Web Audio after the start gesture, and worked off in
// silence, in the music's own time, where the browser allows none.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const { BROWSER } = require('./lib/browser');
const game = require('./lib/game');

// From the start key to the name prompt: the opening animation and its tunes.
async function timeToNamePrompt(browser, url, beforeLoad) {
  const page = await game.openGame(browser, url, { beforeLoad });
  const started = Date.now();
  await game.start(page);
  await game.waitForRow(page, 15, 'What is your first name?', 30000);
  const elapsed = Date.now() - started;
  const sound = await page.evaluate(() => document.body.dataset.sound);
  await page.close();
  return { elapsed, sound };
}

// A browser that never lets the context run, as one whose autoplay rules refuse the gesture.
function blockSound() {
  AudioContext.prototype.resume = () => new Promise(() => {});
}

test('with sound blocked the game reaches the name prompt in the time the music takes', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const heard = await timeToNamePrompt(browser, site.url, null);
    const silent = await timeToNamePrompt(browser, site.url, blockSound);
    assert.strictEqual(heard.sound, 'on');
    assert.strictEqual(silent.sound, 'off');
    // The same music either way: neither rushed through nor stuck (a tolerance for a busy machine).
    const tolerance = Math.max(1000, heard.elapsed * 0.25);
    assert.ok(Math.abs(silent.elapsed - heard.elapsed) < tolerance,
              `heard ${heard.elapsed} ms, silent ${silent.elapsed} ms`);
  } finally {
    await close();
  }
});

// No worklet may run outside a secure context, as on a school's server over plain http.
test('over plain http under a host name the game is heard too', {
  skip: BROWSER === 'firefox' && 'the host name is mapped by a switch of chromium',
}, async () => {
  const { site, browser, close } = await openSiteAndBrowser({ host: 'games.school.test' });
  try {
    const heard = await timeToNamePrompt(browser, site.url, null);
    assert.strictEqual(heard.sound, 'on');
  } finally {
    await close();
  }
});

// In the page before its scripts: whatever a worklet node sends to the speakers is also recorded,
// sample by sample, by a worklet of the test's own (window.recorded), with the context's time.
function tapWorkletOutput() {
  const recorder = `registerProcessor('test-recorder', class extends AudioWorkletProcessor {
    process(inputs) {
      if (inputs[0].length > 0) this.port.postMessage({ at: currentTime, samples: inputs[0][0].slice() });
      return true;
    }
  });`;
  window.recorded = [];
  const connect = AudioWorkletNode.prototype.connect;
  AudioWorkletNode.prototype.connect = function (target, ...rest) {
    if (target === this.context.destination) {
      window.tappedContext = this.context;
      const address = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
      this.context.audioWorklet.addModule(address).then(() => {
        const tap = new AudioWorkletNode(this.context, 'test-recorder', { numberOfOutputs: 1 });
        tap.port.onmessage = (event) => window.recorded.push(event.data);
        connect.call(this, tap);
        connect.call(tap, this.context.destination);
        window.tapped = true;
      });
    }
    return connect.call(this, target, ...rest);
  };
}

// Each run of buffers the program made, from a start of sound to its stop, as one array.
function recordMade() {
  window.made = [[]];
  const fill = Module.fillTones;
  Module.fillTones = (count) => {
    const samples = fill(count);
    if (samples) window.made.at(-1).push(...samples);
    else window.made.push([]);
    return samples;
  };
}

// Where the sounding part of `made` (from its first to its last sample that is not zero) lies in
// `heard`, or a description of the first sample that differs.
function findRun(heard, made, from) {
  const first = made.findIndex((sample) => sample !== 0);
  const last = made.length - 1 - [...made].reverse().findIndex((sample) => sample !== 0);
  const start = heard.indexOf(made[first], from);
  if (start < 0) {
    const sounding = heard.slice(from).filter((sample) => sample !== 0).length;
    return { error: `the run's first sample ${made[first]} is never heard (${sounding} of ${heard.length - from} samples heard are not 0)` };
  }
  for (let offset = 0; offset <= last - first; ++offset) {
    if (heard[start + offset] !== made[first + offset]) {
      return { error: `sample ${offset} of ${last - first + 1}: heard ${heard[start + offset]}, made ${made[first + offset]}` };
    }
  }
  return { end: start + last - first + 1 };
}

test('every sample the synthesizer makes for the opening is heard, in order and without a gap', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await game.openGame(browser, site.url, { beforeLoad: tapWorkletOutput });
    await page.evaluate(recordMade);
    await page.waitForFunction(() => window.tapped, { timeout: 10000 });
    await game.start(page);
    await game.waitForRow(page, 15, 'What is your first name?', 30000);
    // The opening's sound is over: the program stops making samples, and a few seconds later the
    // page stops the processing.
    await page.waitForFunction(() => window.made.length > 1 && window.made.at(-1).length === 0, { timeout: 5000 });
    await page.waitForFunction(() => window.tappedContext.state === 'suspended', { timeout: 10000 });
    assert.strictEqual(await page.evaluate(() => document.body.dataset.sound), 'on');
    const { made, heard } = await page.evaluate(() => ({
      made: window.made.filter((run) => run.some((sample) => sample !== 0)),
      heard: window.recorded.flatMap((quantum) => Array.from(quantum.samples)),
    }));
    assert.ok(made.length > 0, 'the opening made no sound');
    let from = 0;
    for (const [index, run] of made.entries()) {
      const found = findRun(heard, run, from);
      assert.ok(!found.error, `run ${index + 1} of ${made.length}: ${found.error}`);
      from = found.end;
    }
  } finally {
    await close();
  }
});
