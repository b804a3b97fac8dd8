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
// sampled at the middle of each zoomed pixel, and the placement the picture was found at.
async function readFrame(page) {
  const picture = await page.evaluate((palette, frameWidth, frameHeight) => {
    const canvas = document.getElementById('screen');
    const width = canvas.width;
    const height = canvas.height;
    const zoom = Math.floor(Math.min(width / frameWidth, height / frameHeight));
    const left = Math.floor((width - zoom * frameWidth) / 2);
    const top = Math.floor((height - zoom * frameHeight) / 2);
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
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
  }, PALETTE, FRAME_WIDTH, FRAME_HEIGHT);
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

module.exports = { readFrame, differences, FRAME_WIDTH, FRAME_HEIGHT };
