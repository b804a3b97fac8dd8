// A small canvas over the board's blinking cells, turned by a worker: a turn of the blink then
// changes neither the board's canvas nor anything on the page's thread, which is what an idle
// page costs in a browser (each change of the page's own drawing is a whole frame of its).
// Where a browser cannot draw from a worker, there is no layer and the board blinks itself.

// The worker's whole code: it may use nothing from this module, being sent as text.
function turnBlinks() {
  let drawing = null;
  let phases = null;
  let halfPeriod = 0;
  let sinceEpoch = 0;
  let timer = null;
  const phaseNow = () => Math.floor((performance.now() + sinceEpoch) / halfPeriod) % 2;
  function turn() {
    drawing.putImageData(phases[phaseNow()], 0, 0);
    timer = setTimeout(turn, halfPeriod - ((performance.now() + sinceEpoch) % halfPeriod) + 1);
  }
  self.onmessage = ({ data }) => {
    clearTimeout(timer);
    timer = null;
    if (data.canvas) {
      drawing = data.canvas.getContext('2d', { alpha: false });
      halfPeriod = data.halfPeriod;
      // The page's clock starts when the page does, this one when the worker does.
      sinceEpoch = performance.timeOrigin - data.epoch;
      return;
    }
    if (data.phases) {
      phases = data.phases;
      drawing.canvas.width = phases[0].width;
      drawing.canvas.height = phases[0].height;
    }
    if (phases && data.running) {
      turn();
      self.postMessage(data.generation);
    }
  };
}

function canDrawFromWorker() {
  return typeof Worker === 'function' && typeof OffscreenCanvas === 'function' &&
    typeof HTMLCanvasElement.prototype.transferControlToOffscreen === 'function';
}

// `board` is the board's canvas; the layer goes just above it. Its blink keeps the board's phase:
// both count half periods of `halfPeriod` ms from the page's start. Null where no worker can draw;
// `lost()` is called if the worker fails later, after which the layer shows nothing.
export function createBlinkLayer(board, halfPeriod, lost) {
  if (!canDrawFromWorker()) return null;
  const layer = document.createElement('canvas');
  let worker;
  try {
    const code = URL.createObjectURL(new Blob([`(${turnBlinks})();`], { type: 'text/javascript' }));
    worker = new Worker(code);
    URL.revokeObjectURL(code);
    const offscreen = layer.transferControlToOffscreen();
    worker.postMessage({ canvas: offscreen, halfPeriod, epoch: performance.timeOrigin }, [offscreen]);
  } catch (error) {
    // A page whose rules forbid such a worker blinks on its own thread.
    worker?.terminate();
    return null;
  }
  layer.id = 'blink-layer';
  layer.setAttribute('aria-hidden', 'true');
  layer.style.cssText = 'position: absolute; display: block; pointer-events: none; visibility: hidden';
  board.after(layer);
  let generation = 0;
  let shown = false;
  // Shown only once the worker has drawn the new cells: until then the board's own are right.
  worker.onmessage = ({ data }) => {
    if (data === generation && shown) layer.style.visibility = 'visible';
  };
  const run = (message) => worker.postMessage({ ...message, generation, running: shown && !document.hidden });
  document.addEventListener('visibilitychange', () => run({}));
  worker.onerror = () => {
    shown = false;
    layer.remove();
    lost();
  };
  return {
    // `box` in the board's canvas pixels, `phases` what it shows there in each phase of the blink.
    show(box, phases, ratio) {
      ++generation;
      shown = true;
      Object.assign(layer.style, {
        left: `${box.x / ratio}px`, top: `${box.y / ratio}px`, width: `${box.width / ratio}px`, height: `${box.height / ratio}px`,
      });
      run({ phases });
    },
    // At once, before the board shows anything new under it.
    hide() {
      if (!shown) return;
      ++generation;
      shown = false;
      layer.style.visibility = 'hidden';
      run({});
    },
  };
}
