// The text screen on the page's canvas. The canvas has exactly as many pixels as the device shows
// in its box, so that nothing the browser does rescales it; the program says where the frame goes
// and at which whole zoom its glyphs are drawn (then scaled down smoothly where that zoom is larger
// than the place). Where it is scaled, each phase of the blink is composed once per frame, when it
// is first shown. The first turn of the blink after a frame draws the cells that blink; then the
// blink layer turns them, or where there is none, each turn draws them again.
import { createBlinkLayer } from './blink-layer.js';

const blinkHalfPeriod = 250;
const frameWidth = 640;
const frameHeight = 400;
// The smallest piece of the screen that can blink: a cell of the 80-column screen.
const blockWidth = 8;
const blockHeight = 16;

function canvasOf(width, height) {
  const made = document.createElement('canvas');
  made.width = width;
  made.height = height;
  return made;
}

// The stretches of each row of blocks where the two phases differ, in frame pixels.
function blinkingBlocks(shown, hidden) {
  const a = new Uint32Array(shown.data.buffer, shown.data.byteOffset, shown.width * shown.height);
  const b = new Uint32Array(hidden.data.buffer, hidden.data.byteOffset, hidden.width * hidden.height);
  const differs = (blockX, blockY) => {
    for (let y = blockY * blockHeight; y < (blockY + 1) * blockHeight; ++y) {
      for (let x = blockX * blockWidth; x < (blockX + 1) * blockWidth; ++x) {
        if (a[y * shown.width + x] !== b[y * shown.width + x]) return true;
      }
    }
    return false;
  };
  const stretches = [];
  for (let blockY = 0; blockY < frameHeight / blockHeight; ++blockY) {
    let first = -1;
    for (let blockX = 0; blockX <= frameWidth / blockWidth; ++blockX) {
      const blinks = blockX < frameWidth / blockWidth && differs(blockX, blockY);
      if (blinks && first < 0) first = blockX;
      if (!blinks && first >= 0) {
        stretches.push({ x: first * blockWidth, y: blockY * blockHeight, width: (blockX - first) * blockWidth, height: blockHeight });
        first = -1;
      }
    }
  }
  return stretches;
}

// A stretch of frame pixels as the canvas pixels it covers at `placement`, with a pixel more on
// each side for what smoothing carries over from the blinking cells.
function onCanvas(stretch, placement) {
  const scaleX = placement.width / frameWidth;
  const scaleY = placement.height / frameHeight;
  const left = Math.max(Math.floor(stretch.x * scaleX) - 1, 0);
  const top = Math.max(Math.floor(stretch.y * scaleY) - 1, 0);
  const right = Math.min(Math.ceil((stretch.x + stretch.width) * scaleX) + 1, placement.width);
  const bottom = Math.min(Math.ceil((stretch.y + stretch.height) * scaleY) + 1, placement.height);
  return { x: left, y: top, width: right - left, height: bottom - top };
}

export function createScreen(canvas, box) {
  const drawing = canvas.getContext('2d', { alpha: false });
  // Each phase's glyphs at one pixel per font pixel, as the program drew them.
  const layers = [canvasOf(frameWidth, frameHeight), canvasOf(frameWidth, frameHeight)];
  let phaseCount = 0;
  // Where the frame is scaled smoothly: each phase drawn at the whole zoom, and then as placed
  // (fresh once it shows the last frame).
  let composed = [];
  let blinking = [];
  let placement = null;
  let placeFrame = null;
  let blinkTimer = null;
  let canvasSize = null;

  const crisp = () => placement.width === frameWidth * placement.zoom && placement.height === frameHeight * placement.zoom;

  function phaseNow() {
    return phaseCount > 1 ? Math.floor(performance.now() / blinkHalfPeriod) % 2 : 0;
  }

  // Only when the canvas or the program changes: the canvases for smoothing are kept.
  function place() {
    placement = placeFrame && canvasSize ? placeFrame(canvasSize[0], canvasSize[1]) : null;
    composed = placement && !crisp() ? layers.map((glyphs) => ({
      zoomed: placement.zoom > 1 ? canvasOf(frameWidth * placement.zoom, frameHeight * placement.zoom) : glyphs,
      placed: canvasOf(placement.width, placement.height),
      fresh: false,
    })) : [];
  }

  // A phase's smoothed picture, made when it is first shown after a new frame: the other phase
  // waits for its turn of the blink, so that a key's echo is not held up by it.
  function smoothed(phase) {
    const { zoomed, placed, fresh } = composed[phase];
    if (!fresh) {
      if (zoomed !== layers[phase]) {
        const zooming = zoomed.getContext('2d');
        zooming.imageSmoothingEnabled = false;
        zooming.drawImage(layers[phase], 0, 0, zoomed.width, zoomed.height);
      }
      const placing = placed.getContext('2d');
      placing.imageSmoothingEnabled = true;
      placing.imageSmoothingQuality = 'high';
      placing.drawImage(zoomed, 0, 0, placed.width, placed.height);
      composed[phase].fresh = true;
    }
    return placed;
  }

  function drawWhole() {
    if (!placement || phaseCount === 0) return;
    const phase = phaseNow();
    if (crisp()) {
      drawing.imageSmoothingEnabled = false;
      drawing.drawImage(layers[phase], placement.x, placement.y, placement.width, placement.height);
    } else {
      drawing.drawImage(smoothed(phase), placement.x, placement.y);
    }
  }

  // The canvas pixels a stretch of blinking cells covers.
  function coveredBy(stretch) {
    if (!crisp()) {
      const part = onCanvas(stretch, placement);
      return { ...part, x: placement.x + part.x, y: placement.y + part.y };
    }
    const zoom = placement.zoom;
    return {
      x: placement.x + stretch.x * zoom, y: placement.y + stretch.y * zoom, width: stretch.width * zoom, height: stretch.height * zoom,
    };
  }

  // A phase's picture over `area` of the canvas (whole font pixels where it is crisp), drawn on
  // `context` with its corner at canvas pixel (`left`, `top`).
  function drawPart(context, phase, area, left, top) {
    const x = area.x - placement.x;
    const y = area.y - placement.y;
    if (crisp()) {
      const zoom = placement.zoom;
      context.imageSmoothingEnabled = false;
      context.drawImage(layers[phase], x / zoom, y / zoom, area.width / zoom, area.height / zoom,
                        area.x - left, area.y - top, area.width, area.height);
    } else {
      context.drawImage(smoothed(phase), x, y, area.width, area.height, area.x - left, area.y - top, area.width, area.height);
    }
  }

  function scheduleTurn() {
    blinkTimer = setTimeout(turnBlinkPhase, blinkHalfPeriod - (performance.now() % blinkHalfPeriod) + 1);
  }

  // Both phases are composed once the first turn has drawn: the layer gets them as they are here.
  function handOver() {
    const areas = blinking.map(coveredBy);
    const left = Math.min(...areas.map((area) => area.x));
    const top = Math.min(...areas.map((area) => area.y));
    const right = Math.max(...areas.map((area) => area.x + area.width));
    const bottom = Math.max(...areas.map((area) => area.y + area.height));
    const whole = { x: left, y: top, width: right - left, height: bottom - top };
    const phases = [0, 1].map((phase) => {
      const context = canvasOf(whole.width, whole.height).getContext('2d');
      drawPart(context, phase, whole, left, top);
      return context.getImageData(0, 0, whole.width, whole.height);
    });
    layer.show(whole, phases, window.devicePixelRatio || 1);
  }

  function turnBlinkPhase() {
    blinkTimer = null;
    if (!placement) return;
    const phase = phaseNow();
    for (const stretch of blinking) drawPart(drawing, phase, coveredBy(stretch), 0, 0);
    if (layer) {
      handOver();
    } else {
      scheduleTurn();
    }
  }

  // Whenever the board shows something new: until its next turn the blink is the canvas's own.
  function restartBlink() {
    layer?.hide();
    clearTimeout(blinkTimer);
    blinkTimer = null;
    if (placement && blinking.length > 0) scheduleTurn();
  }

  let layer = createBlinkLayer(canvas, blinkHalfPeriod, () => {
    layer = null;
    restartBlink();
  });

  function resizeTo(width, height) {
    if (width === 0 || height === 0) return;
    if (canvasSize && canvasSize[0] === width && canvasSize[1] === height) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    canvasSize = [width, height];
    place();
    drawing.fillStyle = '#000';
    drawing.fillRect(0, 0, width, height);
    drawWhole();
    restartBlink();
  }

  // The canvas takes the whole device pixels of its box: a fraction of one left over would make
  // the browser rescale the canvas to the box and smear every glyph.
  function watchSize() {
    const measure = (entry) => {
      const ratio = window.devicePixelRatio || 1;
      const exact = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      const rect = box.getBoundingClientRect();
      let width = Math.floor(rect.width * ratio + 0.01);
      let height = Math.floor(rect.height * ratio + 0.01);
      // The browser's own count is exact where the product is rounded; an emulated pixel ratio
      // leaves it at CSS pixels, so it is taken only when it agrees.
      if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
        width = Math.min(width, exact.inlineSize);
        height = Math.min(height, exact.blockSize);
      }
      resizeTo(width, height);
    };
    if (window.ResizeObserver) {
      const observer = new ResizeObserver((entries) => measure(entries[0]));
      try {
        observer.observe(box, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.observe(box);
      }
    } else {
      window.addEventListener('resize', () => measure(null));
    }
    measure(null);
  }

  watchSize();

  return {
    // The program is loaded: from now on the frame can be placed.
    placeWith(placer) {
      placeFrame = placer;
      place();
      drawWhole();
      restartBlink();
    },
    // `hidden` is the other blink phase, or null when nothing blinks.
    showFrame(shown, hidden) {
      // The images lie in the program's memory, which changes once it runs again: they are read now.
      layers[0].getContext('2d').putImageData(shown, 0, 0);
      if (hidden) layers[1].getContext('2d').putImageData(hidden, 0, 0);
      phaseCount = hidden ? 2 : 1;
      blinking = hidden ? blinkingBlocks(shown, hidden) : [];
      for (const phase of composed) phase.fresh = false;
      drawWhole();
      restartBlink();
      window.dispatchEvent(new Event('figgleberry-frame'));
    },
    stop() {
      blinking = [];
      restartBlink();
    },
  };
}

export function toggleFullScreen(element) {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (element.requestFullscreen) {
    element.requestFullscreen().catch(() => {});
  }
}
