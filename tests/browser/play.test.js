// The site in Debian's chromium: what a child sees, types and leaves behind.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const { readFrame, readShownFrame, blinkPhasesSeen, differences, GREETING } = require('./lib/screen');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

test('the greeting is drawn in Unifont glyphs and the VGA colours, zoomed whole between black bars', async () => {
  // 1000 x 700 CSS pixels at a device pixel ratio of 1.5: the canvas has 1500 x (700 - tools) x 1.5
  // real pixels, and the zoom is the largest whole number that fits.
  const page = await suite.browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1.5 });
  await page.goto(suite.site.url);
  await page.waitForSelector('body[data-ready]');
  await game.start(page);
  await game.waitForRow(page, 15, 'What is your first name?');
  const frame = await readFrame(page);
  assert.deepStrictEqual([frame.width, frame.zoom], [1500, Math.floor(Math.min(1500 / 640, frame.height / 400))]);
  assert.ok(frame.bars.length > 0 && frame.bars.every((colour) => colour === 0), `bars ${frame.bars}`);
  assert.strictEqual(frame.smoothed, 0);
  const wrong = GREETING.flatMap(([row, column, text, fg, bg]) => differences(frame, row, column, text, fg, bg));
  assert.deepStrictEqual(wrong, []);
  // The field's underscore blinks, white on green, while the program waits for the name, on the
  // screen the child sees: looked at once the blink layer has taken it over from the board.
  await new Promise((resolve) => setTimeout(resolve, 600));
  const phases = await blinkPhasesSeen(async () => {
    const now = await readShownFrame(page);
    if (differences(now, 15, 29, '_', 15, 2).length === 0) return 'shown';
    return differences(now, 15, 29, ' ', 15, 2).length === 0 ? 'hidden' : null;
  });
  assert.deepStrictEqual(phases, ['hidden', 'shown']);
  // Screen readers get the rows' words (reader.test.js).
  const rows = await game.screenRows(page);
  assert.match(rows[15], /What is your first name\?/);
  assert.match(rows[4], /HI!/);
  assert.deepStrictEqual(page.errors ?? [], []);
  await page.close();
});

test('a missed problem is in storage byte for byte, and after a reload in the printed list', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.playAs(page, 'Jenny');
  assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), []);
  const line = await game.missOneAddition(page);
  assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), Array.from(Buffer.from(line, 'latin1')));

  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await game.playAs(page, 'jenny');
  const printed = await game.printMissedList(page);
  assert.ok(printed.includes(line.trimEnd()), printed);
  assert.ok(printed.includes('FIGGLEBERRY v1.5'), printed);
  // The keys come back to the game after the print dialog.
  await game.waitForRow(page, 4, 'Print 25 Problems');
  await game.typeKeys(page, '\x1b');
  await game.waitForRow(page, 17, 'what');
  await page.close();
});
