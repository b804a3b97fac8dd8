// Sound in the browser: played through Web Audio after the start gesture, and worked off in
// silence, in the music's own time, where the browser allows none.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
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
