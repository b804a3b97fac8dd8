// The audio thread's side of the game's sound: plays the buffers of samples the page sends, in
// order and back to back, and asks for the next one each time a buffer has been used up, so the
// page stays a few buffers ahead. The synthesizer runs in the program, on the page's thread; this
// only passes its samples on.
class TonePlayback extends AudioWorkletProcessor {
  constructor() {
    super();
    this.buffers = [];
    this.offset = 0;
    this.starting = 0;
    this.port.onmessage = (event) => {
      if (typeof event.data === 'number') {
        // Asked for only once this thread runs, so the first sample is made when it is heard.
        this.starting = event.data;
      } else if (event.data === null) {
        // Drops what is waiting: a new tune must not start behind old silence.
        this.buffers = [];
        this.offset = 0;
      } else {
        this.buffers.push(event.data);
      }
    };
  }

  process(inputs, outputs) {
    for (; this.starting > 0; --this.starting) this.port.postMessage('more');
    const out = outputs[0][0];
    let written = 0;
    while (written < out.length && this.buffers.length > 0) {
      const buffer = this.buffers[0];
      const count = Math.min(out.length - written, buffer.length - this.offset);
      out.set(buffer.subarray(this.offset, this.offset + count), written);
      written += count;
      this.offset += count;
      if (this.offset === buffer.length) {
        this.buffers.shift();
        this.offset = 0;
        this.port.postMessage('more');
      }
    }
    out.fill(0, written);
    return true;
  }
}

registerProcessor('figgleberry-tones', TonePlayback);
