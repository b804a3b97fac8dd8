// The audio thread's side of the game's sound: plays the buffers of samples the page sends, in
// order and back to back, and asks for the next one each time a buffer has been used up, so the
// page stays a few buffers ahead. The synthesizer runs in the program, on the page's thread; this
// only passes its samples on. Where a page may have no worklet (a plain-http address under a host
// name), sound.js plays the same buffers from its own thread.
export class ToneBuffers {
  constructor(askForMore) {
    this.askForMore = askForMore;
    this.buffers = [];
    this.offset = 0;
    this.starting = 0;
  }

  // A message from the page: how many buffers to ask for once playing begins, null to drop what
  // is waiting (a new tune must not start behind old silence), or a buffer of samples.
  take(message) {
    if (typeof message === 'number') {
      this.starting = message;
    } else if (message === null) {
      this.buffers = [];
      this.offset = 0;
    } else {
      this.buffers.push(message);
    }
  }

  // Asked for only once playing, so the first sample is made when it is heard.
  play(out) {
    for (; this.starting > 0; --this.starting) this.askForMore();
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
        this.askForMore();
      }
    }
    out.fill(0, written);
  }
}

if (typeof registerProcessor === 'function') {
  registerProcessor('figgleberry-tones', class extends AudioWorkletProcessor {
    constructor() {
      super();
      this.tones = new ToneBuffers(() => this.port.postMessage('more'));
      this.port.onmessage = (event) => this.tones.take(event.data);
    }

    process(inputs, outputs) {
      this.tones.play(outputs[0][0]);
      return true;
    }
  });
}
