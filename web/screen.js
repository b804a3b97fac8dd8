// The text screen on the page's canvas: the canvas as large as the screen shows it in device
// pixels, the frame placed in it, and the blink's two phases.
const blinkHalfPeriod = 250;

function layer(image) {
  const layerCanvas = document.createElement('canvas');
  layerCanvas.width = image.width;
  layerCanvas.height = image.height;
  layerCanvas.getContext('2d').putImageData(image, 0, 0);
  return layerCanvas;
}

// `placeFrame(width, height)` gives where the frame goes on a canvas of that size, as
// [x, y, width, height], once the program is loaded.
export function createScreen(canvas) {
  const drawing = canvas.getContext('2d', { alpha: false });
  let phases = [];
  let placement = null;
  let placeFrame = null;
  let blinkTimer = null;
  let canvasSize = null;

  function place() {
    placement = placeFrame && canvasSize ? placeFrame(canvasSize[0], canvasSize[1]) : null;
  }

  // The bars are painted only when the canvas changes size; a new frame or a blink phase redraws
  // the frame alone.
  function draw() {
    if (!canvasSize || phases.length === 0 || !placement) return;
    const phase = phases.length > 1 ? Math.floor(performance.now() / blinkHalfPeriod) % 2 : 0;
    drawing.imageSmoothingEnabled = false;
    drawing.drawImage(phases[phase], placement[0], placement[1], placement[2], placement[3]);
  }

  function paintBars() {
    drawing.fillStyle = '#000';
    drawing.fillRect(0, 0, canvas.width, canvas.height);
  }

  // The canvas has as many pixels as the screen shows there, so that the zoom is a whole number of
  // real pixels per font pixel and nothing is smoothed.
  function resizeTo(width, height) {
    if (width === 0 || height === 0) return;
    canvas.width = width;
    canvas.height = height;
    canvasSize = [width, height];
    place();
    paintBars();
    draw();
  }

  function watchSize() {
    if (!window.ResizeObserver) return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[0];
      const ratio = window.devicePixelRatio || 1;
      let width = Math.round(entry.contentRect.width * ratio);
      let height = Math.round(entry.contentRect.height * ratio);
      // The browser's own count of device pixels is exact where the product above is rounded;
      // an emulated pixel ratio leaves it at CSS pixels, so it is taken only when it agrees.
      const exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
        width = exact.inlineSize;
        height = exact.blockSize;
      }
      resizeTo(width, height);
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);
    }
  }

  function turnBlinkPhase() {
    draw();
    const now = performance.now();
    blinkTimer = setTimeout(turnBlinkPhase, blinkHalfPeriod - (now % blinkHalfPeriod) + 1);
  }

  watchSize();

  return {
    // The program is loaded: from now on the frame can be placed.
    placeWith(placer) {
      placeFrame = placer;
      place();
    },
    // `hidden` is the other blink phase, or null when nothing blinks.
    showFrame(shown, hidden) {
      phases = hidden ? [layer(shown), layer(hidden)] : [layer(shown)];
      if (!placement) place();
      draw();
      clearTimeout(blinkTimer);
      blinkTimer = null;
      if (hidden) turnBlinkPhase();
      window.dispatchEvent(new Event('figgleberry-frame'));
    },
    stop() {
      clearTimeout(blinkTimer);
      blinkTimer = null;
    },
    focus() {
      canvas.focus();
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
