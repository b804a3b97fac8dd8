// Reads the text screen back from the page's canvas: the picture must be GNU Unifont's glyphs at
// double width in the VGA text palette, a whole number of canvas pixels per font pixel, centred
// between black bars.
'use strict';
const fs = require('fs');

const UNIFONT = '/usr/share/unifont/unifont.hex';
const FRAME_WIDTH = 640;
const FRAME_HEIGHT = 400;
const CELL_WIDTH = 16; // a 40-column cell: the 8-pixel glyph drawn twice as wide
const CELL_HEIGHT = 16;

// The 16 colours of the VGA text mode, by colour number.
const PALETTE = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// The greeting's texts as the screen shows them: row, column, text, foreground, background (10
// light green, 15 white, 2 green).
const GREETING = [
  [4, 4, 'HI!', 10, 2],
  [6, 4, 'My name is', 15, 2],
  [7, 4, 'Nimbo Slatewhisk,', 15, 2],
  [8, 4, 'but you can', 15, 2],
  [9, 4, 'call me Nimbo.', 15, 2],
  [11, 4, 'All my friends do.', 15, 2],
  [15, 4, 'What is your first name?', 15, 2],
];

let glyphs = null;
// The 16 rows of 8 bits of a character's Unifont glyph.
function glyphOf(character) {
  if (!glyphs) {
    glyphs = new Map();
    for (const line of fs.readFileSync(UNIFONT, 'latin1').split('\n')) {
      const [code, bits] = line.split(':');
      if (bits && bits.trim().length === 32) glyphs.set(parseInt(code, 16), bits.trim());
    }
  }
  const bits = glyphs.get(character.codePointAt(0));
  if (!bits) throw new Error(`Unifont has no half-width glyph for ${character}`);
  return Array.from({ length: 16 }, (_, row) => parseInt(bits.substr(row * 2, 2), 16));
}

// The canvas as one palette colour number per font pixel (255: a colour outside the palette),
// sampled at the middle of each zoomed pixel, and the placement the picture was found at. `shown`
// puts the blink layer, where it shows, over the canvas, as the page shows them.
async function readFrame(page, { shown = false } = {}) {
  const picture = await page.evaluate((palette, frameWidth, frameHeight, withLayer) => {
    const canvas = document.getElementById('screen');
    const width = canvas.width;
    const height = canvas.height;
    const zoom = Math.floor(Math.min(width / frameWidth, height / frameHeight));
    const left = Math.floor((width - zoom * frameWidth) / 2);
    const top = Math.floor((height - zoom * frameHeight) / 2);
    let source = canvas;
    const layer = document.getElementById('blink-layer');
    if (withLayer && layer && getComputedStyle(layer).visibility === 'visible') {
      source = document.createElement('canvas');
      source.width = width;
      source.height = height;
      const board = canvas.getBoundingClientRect();
      const over = layer.getBoundingClientRect();
      const composed = source.getContext('2d');
      composed.drawImage(canvas, 0, 0);
      composed.drawImage(layer, Math.round((over.left - board.left) * devicePixelRatio),
                         Math.round((over.top - board.top) * devicePixelRatio));
    }
    const pixels = source.getContext('2d').getImageData(0, 0, width, height).data;
    const colourAt = (x, y) => {
      const at = (y * width + x) * 4;
      const index = palette.findIndex(([r, g, b]) => r === pixels[at] && g === pixels[at + 1] && b === pixels[at + 2]);
      return index < 0 ? 255 : index;
    };
    const indices = [];
    for (let y = 0; y < frameHeight; ++y) {
      for (let x = 0; x < frameWidth; ++x) {
        indices.push(colourAt(left + x * zoom + (zoom >> 1), top + y * zoom + (zoom >> 1)));
      }
    }
    // The bars: the corners outside the picture, where there are any.
    const bars = [];
    if (left > 0) bars.push(colourAt(0, height >> 1), colourAt(width - 1, height >> 1));
    if (top > 0) bars.push(colourAt(width >> 1, 0), colourAt(width >> 1, height - 1));
    // Within one zoomed pixel every canvas pixel is the same: sharp, not smoothed.
    let smoothed = 0;
    for (let y = 0; y < frameHeight; y += 7) {
      for (let x = 0; x < frameWidth; x += 5) {
        const first = colourAt(left + x * zoom, top + y * zoom);
        const last = colourAt(left + x * zoom + zoom - 1, top + y * zoom + zoom - 1);
        if (first !== last) ++smoothed;
      }
    }
    // One letter per pixel (A is colour 0, Z outside the palette): a compact way out of the page.
    const letters = indices.map((i) => String.fromCharCode(65 + (i === 255 ? 25 : i))).join('');
    return { letters, zoom, left, top, width, height, bars, smoothed };
  }, PALETTE, FRAME_WIDTH, FRAME_HEIGHT, shown);
  const colours = Uint8Array.from(picture.letters, (c) => (c === 'Z' ? 255 : c.charCodeAt(0) - 65));
  return { ...picture, colours };
}

// Where `text` at `row`, `column` (1-based) is not drawn in foreground `fg` on background `bg`:
// one line per differing cell, empty when the screen shows it.
function differences(frame, row, column, text, fg, bg) {
  const found = [];
  Array.from(text).forEach((character, offset) => {
    const glyph = glyphOf(character);
    const cellLeft = (column - 1 + offset) * CELL_WIDTH;
    const cellTop = (row - 1) * CELL_HEIGHT;
    let wrong = 0;
    for (let y = 0; y < CELL_HEIGHT; ++y) {
      for (let x = 0; x < CELL_WIDTH; ++x) {
        const lit = (glyph[y] >> (7 - (x >> 1))) & 1;
        const colour = frame.colours[(cellTop + y) * FRAME_WIDTH + cellLeft + x];
        if (colour !== (lit ? fg : bg)) ++wrong;
      }
    }
    if (wrong > 0) found.push(`row ${row} column ${column + offset} '${character}': ${wrong} pixels differ`);
  });
  return found;
}


// What the page shows, as the device's pixels: a screenshot decoded by the browser itself.
async function readScreenshot(page) {
  const png = await page.screenshot({ encoding: 'base64', captureBeyondViewport: false });
  const decoder = await page.browser().newPage();
  try {
    const { width, height, rgba } = await decoder.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const bytes = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
    }, png);
    return { width, height, pixels: Buffer.from(rgba, 'base64') };
  } finally {
    await decoder.close();
  }
}

// The phases a blinking cell was seen in, sorted: `phaseOf(look)` reads one look and says
// 'shown', 'hidden' or neither. Up to 40 looks, at least `fewest`, until both were seen; a little
// further apart each time, so that they cannot keep falling in one phase.
async function blinkPhasesSeen(phaseOf, fewest = 1) {
  const phases = new Set();
  for (let look = 0; look < 40 && (look < fewest || phases.size < 2); ++look) {
    const phase = await phaseOf(look);
    if (phase) phases.add(phase);
    await new Promise((resolve) => setTimeout(resolve, 60 + 37 * look));
  }
  return [...phases].sort();
}

// Where an element is on the page, in device pixels.
async function rectOf(page, selector) {
  return page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { left: rect.left * ratio, top: rect.top * ratio, right: rect.right * ratio, bottom: rect.bottom * ratio };
  });
}

// A crisp board with the blink layer over it, as the page shows them.
function readShownFrame(page) {
  return readFrame(page, { shown: true });
}

// The frame in a screenshot, whatever its scale, as device pixels: the width of the brown frame's
// pixels (all 40 columns), and the height in the frame's proportions; null when there is none.
// Only the pixels within `room` (the screen's part of the page) are looked at.
function findFrame(shot, room) {
  let left = Infinity;
  let right = -1;
  let top = Infinity;
  for (let y = Math.ceil(room.top); y < Math.min(Math.floor(room.bottom), shot.height); ++y) {
    for (let x = Math.ceil(room.left); x < Math.min(Math.floor(room.right), shot.width); ++x) {
      const at = (y * shot.width + x) * 4;
      const [r, g, b] = [shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]];
      // Brown, or brown smoothed with the black of its dither: red well above green and blue.
      if (r > 40 && r > g * 1.5 && r > b * 3) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
      }
    }
  }
  if (right < 0) return null;
  const width = right - left + 1;
  return { left, top, width, height: width * FRAME_HEIGHT / FRAME_WIDTH };
}

function paletteIndex(shot, x, y) {
  const at = (y * shot.width + x) * 4;
  const index = PALETTE.findIndex(([r, g, b]) => r === shot.pixels[at] && g === shot.pixels[at + 1] && b === shot.pixels[at + 2]);
  return index < 0 ? 255 : index;
}

// The device pixels of the frame's rows 1 to 23 (all the game draws in) whose colour is none of
// the palette's.
function offPalette(shot, frame) {
  let count = 0;
  for (let y = frame.top; y < frame.top + Math.floor(frame.height * 23 / 25); ++y) {
    for (let x = frame.left; x < frame.left + frame.width; ++x) {
      if (paletteIndex(shot, x, y) === 255) ++count;
    }
  }
  return count;
}

// A crisp frame (a whole zoom) read back as one palette colour per font pixel, in the form
// `differences` takes.
function crispFrame(shot, frame) {
  const zoom = frame.width / FRAME_WIDTH;
  const colours = new Uint8Array(FRAME_WIDTH * FRAME_HEIGHT);
  for (let y = 0; y < FRAME_HEIGHT; ++y) {
    for (let x = 0; x < FRAME_WIDTH; ++x) {
      colours[y * FRAME_WIDTH + x] = paletteIndex(shot, frame.left + x * zoom + (zoom >> 1), frame.top + y * zoom + (zoom >> 1));
    }
  }
  return { colours, zoom };
}

// How much of the device pixel at `x`, `y` a cell's glyph covers: the font pixels under it,
// weighted by the area they cover (a box filter), from 0 to 1.
function coverage(glyph, cellLeft, cellTop, scale, x, y) {
  const x0 = (x - cellLeft) / scale;
  const x1 = (x + 1 - cellLeft) / scale;
  const y0 = (y - cellTop) / scale;
  const y1 = (y + 1 - cellTop) / scale;
  let lit = 0;
  for (let fy = Math.max(Math.floor(y0), 0); fy < Math.min(Math.ceil(y1), CELL_HEIGHT); ++fy) {
    const h = Math.min(y1, fy + 1) - Math.max(y0, fy);
    for (let fx = Math.max(Math.floor(x0), 0); fx < Math.min(Math.ceil(x1), CELL_WIDTH); ++fx) {
      const w = Math.min(x1, fx + 1) - Math.max(x0, fx);
      if ((glyph[fy] >> (7 - (fx >> 1))) & 1) lit += w * h;
    }
  }
  return lit * scale * scale;
}

const CANDIDATES = Array.from({ length: 0x7f - 0x20 }, (_, offset) => String.fromCharCode(0x20 + offset));

// Reads `text` at `row`, `column` back from the picture at any scale, smoothed or not: each cell
// is the printable character whose glyph, scaled to the device's pixels, is nearest to what the
// cell shows between background `bg` and foreground `fg`. Returns the cells read otherwise.
function misread(shot, frame, row, column, text, fg, bg) {
  const scale = frame.width / FRAME_WIDTH;
  const ink = (x, y) => {
    const at = (y * shot.width + x) * 4;
    let along = 0;
    let length = 0;
    for (let channel = 0; channel < 3; ++channel) {
      const span = PALETTE[fg][channel] - PALETTE[bg][channel];
      along += (shot.pixels[at + channel] - PALETTE[bg][channel]) * span;
      length += span * span;
    }
    return along / length;
  };
  const found = [];
  Array.from(text).forEach((expected, offset) => {
    const cellLeft = frame.left + (column - 1 + offset) * CELL_WIDTH * scale;
    const cellTop = frame.top + (row - 1) * CELL_HEIGHT * scale;
    const xs = [Math.floor(cellLeft), Math.ceil(cellLeft + CELL_WIDTH * scale)];
    const ys = [Math.floor(cellTop), Math.ceil(cellTop + CELL_HEIGHT * scale)];
    let best = null;
    let bestDistance = Infinity;
    for (const candidate of CANDIDATES) {
      const glyph = glyphOf(candidate);
      let distance = 0;
      for (let y = ys[0]; y < ys[1]; ++y) {
        for (let x = xs[0]; x < xs[1]; ++x) {
          const difference = ink(x, y) - coverage(glyph, cellLeft, cellTop, scale, x, y);
          distance += difference * difference;
        }
      }
      if (distance < bestDistance) {
        bestDistance = distance;
        best = candidate;
      }
    }
    if (best !== expected) found.push(`row ${row} column ${column + offset}: '${expected}' reads as '${best}'`);
  });
  return found;
}

module.exports = {
  readFrame, differences, readScreenshot, rectOf, readShownFrame, blinkPhasesSeen, findFrame, offPalette, crispFrame, misread, GREETING,
  FRAME_WIDTH, FRAME_HEIGHT,
};
