// A tablet without a keyboard: the keypad appears at the first touch and types into the fields.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

// Taps each key, which the keypad must already show: it offers the keys of the waiting field.
async function tapKeys(page, keys) {
  for (const key of keys) {
    const button = `#keypad button[data-key="${key}"]`;
    await page.waitForFunction((selector) => document.querySelector(selector).checkVisibility(), { timeout: 5000 }, button)
      .catch(() => assert.fail(`the keypad does not show ${key} for this field`));
    await page.tap(button);
  }
}

test('the keypad offers each field its keys: letters for the name and the menu, digits for numbers', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await browser.newPage();
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Tablet) Chrome/156.0 Safari/537.36',
      viewport: { width: 1024, height: 768, isMobile: true, hasTouch: true, isLandscape: true },
    });
    await page.goto(site.url);
    await page.waitForSelector('body[data-ready]');
    assert.strictEqual(await page.$eval('#keypad', (keypad) => keypad.hidden), true);
    await page.tap('#start');
    await page.waitForSelector('#keypad:not([hidden])');
    await game.waitForRow(page, 15, 'What is your first name?');
    await tapKeys(page, ['T', 'O', 'M', 'Enter']);
    await game.waitForRow(page, 17, 'TOM,');
    await tapKeys(page, ['A', 'Enter']);
    await game.waitForRow(page, 17, 'Enter a number 1 - 9');
    await tapKeys(page, ['1', 'Enter']);
    const rows = await game.waitForRow(page, 5, '=');
    const [, first, second] = rows[5].match(/(\d+) \+ (\d+) =/);
    const answer = String(Number(first) + Number(second));
    // A wrong digit taken back, then the right answer.
    await tapKeys(page, ['7', 'Backspace', ...answer.split(''), 'Enter']);
    // Right: one correct, and the next question once the reaction is over.
    await game.waitForRows(page, (rows) => /QUESTION\s+2\s+CORRECT\s+1/.test(rows[23] || ''), 'the second question');
    await tapKeys(page, ['Escape']);
    await game.waitForRow(page, 17, 'TOM,');
    // The name again after the numbers: letters again.
    await tapKeys(page, ['C', 'Enter']);
    await game.waitForRow(page, 15, 'What is your first name?');
    await tapKeys(page, ['A', 'N', 'N', 'Enter']);
    await game.waitForRow(page, 17, 'ANN,');
    assert.deepStrictEqual(page.errors ?? [], []);
  } finally {
    await close();
  }
});
