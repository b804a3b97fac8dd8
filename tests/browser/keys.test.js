// Keys through the page as a keyboard gives them, modifiers and all: each reaches the game as the
// window's backend would pass it on.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

async function pressWith(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// Ctrl+H is code 8, the Backspace of a terminal and of the window; Alt+letter types the letter.
test('Ctrl and Alt with a letter reach the name field as the window passes them on', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.start(page);
  await game.waitForRow(page, 15, 'What is your first name?');
  await game.typeKeys(page, 'Ann');
  await pressWith(page, 'Control', 'KeyH');
  await pressWith(page, 'Alt', 'KeyX');
  await game.typeKeys(page, '\r');
  const rows = await game.waitForRow(page, 17, 'what');
  assert.match(rows[17], /\bAnx,/);
  await page.close();
});
