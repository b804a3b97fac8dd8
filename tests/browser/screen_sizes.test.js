// Every window from a small phone up shows the whole screen, as large as the room allows, every
// glyph legible: a whole zoom, crisp in the palette's colours, where it fills at least 80 % of the
// room; otherwise the next zoom scaled down smoothly, still read back glyph by glyph.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const screen = require('./lib/screen');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

// The largest frame of 640 x 400 proportions in `width` x `height` device pixels, and the whole
// zoom that is crisp there, if it fills four fifths of it.
function expectedFit(width, height) {
  const fit = Math.min(width, height * 640 / 400);
  const zoom = Math.floor(fit / 640);
  return { fit, crispZoom: zoom >= 1 && zoom * 640 >= 0.8 * fit ? zoom : null };
}

// What the greeting looks like on this page: the frame inside `room` (device pixels), as large as
// the room allows, and legible.
async function checkGreeting(page, room) {
  const shot = await screen.readScreenshot(page);
  const frame = screen.findFrame(shot, room);
  assert.ok(frame, 'no frame on the screen');
  const inside = frame.left >= room.left && frame.top >= room.top &&
    frame.left + frame.width <= room.right + 0.5 && frame.top + frame.height <= room.bottom + 0.5;
  assert.ok(inside, `frame ${JSON.stringify(frame)} outside ${JSON.stringify(room)}`);
  const { fit, crispZoom } = expectedFit(room.right - room.left, room.bottom - room.top);
  if (crispZoom) {
    assert.strictEqual(frame.width, crispZoom * 640, 'the largest whole zoom');
    assert.strictEqual(screen.offPalette(shot, frame), 0, 'pixels off the palette');
    const crisp = screen.crispFrame(shot, frame);
    assert.deepStrictEqual(screen.GREETING.flatMap((line) => screen.differences(crisp, ...line)), []);
  } else {
    // In whole steps of 8 x 5 device pixels, the frame's proportions.
    assert.ok(frame.width > fit - 8, `frame ${frame.width} wide where ${fit} fit`);
    assert.deepStrictEqual(screen.GREETING.flatMap((line) => screen.misread(shot, frame, ...line)), []);
  }
  return frame;
}

test('each window size and pixel ratio shows the whole greeting, as large as it fits, legible', async () => {
  const cases = [
    [320, 480, 1], // the smallest window: half a device pixel per font pixel
    [390, 844, 1], // a phone upright
    [360, 800, 1.5],
    [390, 844, 2],
    [393, 852, 3],
    [844, 390, 3], // the same phone on its side
    [1000, 700, 1.5],
    [1280, 800, 1], // zoom 2 exactly: the parents' tools must not cost it
    [1366, 768, 1],
    [1920, 1080, 1],
  ];
  for (const [width, height, deviceScaleFactor] of cases) {
    await test.test(`${width} x ${height} at ${deviceScaleFactor}`, async () => {
      const page = await suite.browser.newPage();
      try {
        await page.setViewport({ width, height, deviceScaleFactor });
        await page.goto(suite.site.url);
        await page.waitForSelector('body[data-ready]');
        await game.start(page);
        await game.waitForRow(page, 15, 'What is your first name?');
        await checkGreeting(page, { left: 0, top: 0, right: width * deviceScaleFactor, bottom: height * deviceScaleFactor });
        assert.deepStrictEqual(page.errors ?? [], []);
      } finally {
        await page.close();
      }
    });
  }
});

test('with the keypad open the whole board stays in view and legible, upright and on its side', async () => {
  const cases = [
    { width: 390, height: 844, ratio: 3, landscape: false },
    { width: 844, height: 390, ratio: 3, landscape: true },
    { width: 768, height: 1024, ratio: 2, landscape: false },
    { width: 1024, height: 768, ratio: 2, landscape: true },
  ];
  for (const { width, height, ratio, landscape } of cases) {
    await test.test(`${width} x ${height} at ${ratio}`, async () => {
      const page = await suite.browser.newPage();
      try {
        await page.emulate({
          userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Chrome/156.0 Mobile Safari/537.36',
          viewport: { width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true, isLandscape: landscape },
        });
        await page.goto(suite.site.url);
        await page.waitForSelector('body[data-ready]');
        await page.tap('#start');
        await page.waitForSelector('#keypad:not([hidden])');
        // The name's letters: the larger half of the keypad.
        await game.waitForRow(page, 15, 'What is your first name?');
        await page.waitForSelector('#letter-keys:not([hidden])');
        const keypad = await screen.rectOf(page, '#keypad');
        const room = await screen.rectOf(page, '#game');
        const frame = await checkGreeting(page, room);
        const overlaps = frame.left < keypad.right && keypad.left < frame.left + frame.width &&
          frame.top < keypad.bottom && keypad.top < frame.top + frame.height;
        assert.ok(!overlaps, `frame ${JSON.stringify(frame)} under the keypad ${JSON.stringify(keypad)}`);
        // Every key within reach, none scrolled away.
        const unreachable = await page.$$eval('#keypad button', (buttons) => buttons.filter((button) => {
          const rect = button.getBoundingClientRect();
          return button.checkVisibility() && (rect.top < 0 || rect.left < 0 || rect.bottom > innerHeight || rect.right > innerWidth);
        }).map((button) => button.dataset.key || button.id));
        assert.deepStrictEqual(unreachable, []);
        // Most of the window is the board's: the keypad goes beside it, or below it.
        const share = landscape ? 0.6 : 0.8;
        assert.ok(frame.width >= share * width * ratio, `frame ${frame.width} wide of ${width * ratio}`);
      } finally {
        await page.close();
      }
    });
  }
});

// Counts every drawing on the board's canvas, by the size of what it covers; `workers` false takes
// away the browser's drawing from workers, as older browsers have none.
function countDrawings(workers) {
  if (!workers) delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  window.screenDrawings = [];
  const context = CanvasRenderingContext2D.prototype;
  for (const name of ['drawImage', 'putImageData', 'fillRect']) {
    const original = context[name];
    context[name] = function (...args) {
      if (this.canvas.id === 'screen') {
        const size = name === 'fillRect' ? args.slice(2, 4) : args.length === 9 ? args.slice(7, 9) : [args[0].width, args[0].height];
        window.screenDrawings.push(size);
      }
      return original.apply(this, args);
    };
  }
}

async function drawingsOverASecond(page) {
  await page.evaluate(() => { window.screenDrawings = []; });
  await new Promise((resolve) => setTimeout(resolve, 1300));
  return page.evaluate(() => window.screenDrawings);
}

// 1000 device pixels wide: a cell is 25 pixels, with a pixel more on each side for the smoothing.
const CELL = 1000 / 40 + 2;

test('at the idle menu the board is not drawn: a layer over the cursor alone turns its blink', async () => {
  const page = await game.openGame(suite.browser, suite.site.url, { beforeLoad: `(${countDrawings})(true)` });
  await game.playAs(page, 'Ann');
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepStrictEqual(await drawingsOverASecond(page), []);
  const layer = await screen.rectOf(page, '#blink-layer');
  assert.ok(layer.right - layer.left <= CELL && layer.bottom - layer.top <= CELL, `layer ${JSON.stringify(layer)}`);
  // The child sees the underscore and then the green under it, in the cell under the layer.
  const phases = await screen.blinkPhasesSeen(async () => {
    const shot = await screen.readScreenshot(page);
    const frame = screen.findFrame(shot, await screen.rectOf(page, '#game'));
    const cell = frame.width / 40;
    const row = Math.round((layer.top + 1 - frame.top) / cell) + 1;
    const column = Math.round((layer.left + 1 - frame.left) / cell) + 1;
    if (screen.misread(shot, frame, row, column, '_', 15, 2).length === 0) return 'shown';
    return screen.misread(shot, frame, row, column, ' ', 15, 2).length === 0 ? 'hidden' : null;
  });
  assert.deepStrictEqual(phases, ['hidden', 'shown']);
  await page.close();
});

test('where no worker can draw, each turn of the blink redraws the blinking cursor alone', async () => {
  const page = await game.openGame(suite.browser, suite.site.url, { beforeLoad: `(${countDrawings})(false)` });
  await game.playAs(page, 'Ann');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const drawings = await drawingsOverASecond(page);
  assert.ok(drawings.length >= 4, `${drawings.length} drawings in 1.3 s of blinking`);
  assert.deepStrictEqual(drawings.filter(([width, height]) => width > CELL + 1 || height > CELL + 1), []);
  assert.strictEqual(await page.$('#blink-layer'), null);
  await page.close();
});

test('a letter typed where the cursor blinked shows at once, and the cursor blinks on after it', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.start(page);
  await game.waitForRow(page, 15, 'What is your first name?');
  // Long enough for the layer to have taken the cursor's blink over.
  await new Promise((resolve) => setTimeout(resolve, 600));
  await game.typeKeys(page, 'A');
  await game.waitForRow(page, 15, 'What is your first name? A');
  const phases = await screen.blinkPhasesSeen(async (look) => {
    const shot = await screen.readScreenshot(page);
    const frame = screen.findFrame(shot, await screen.rectOf(page, '#game'));
    assert.deepStrictEqual(screen.misread(shot, frame, 15, 29, 'A', 15, 2), [], `look ${look}`);
    if (screen.misread(shot, frame, 15, 30, '_', 15, 2).length === 0) return 'shown';
    return screen.misread(shot, frame, 15, 30, ' ', 15, 2).length === 0 ? 'hidden' : null;
  }, 6);
  assert.deepStrictEqual(phases, ['hidden', 'shown']);
  await page.close();
});
