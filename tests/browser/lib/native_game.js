// The desktop game (the plain build's binary) in a private tmux server, in a folder of its own,
// printing to a pseudo-terminal as to a printer on a serial line: what it shows and what it prints.
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// Where the build put the desktop game: the build tells; else the plain build beside this one.
const NATIVE = process.env.FIGGLEBERRY_NATIVE_BIN || path.join(__dirname, '../../../build/plain/app/figgleberry');

// Copies every byte written to a fresh pseudo-terminal into `file`; prints the terminal's name.
const PRINTER = `
import os, pty, sys
master, slave = pty.openpty()
print(os.ttyname(slave), flush=True)
with open(sys.argv[1], 'wb') as out:
    while True:
        out.write(os.read(master, 4096))
        out.flush()
`;

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function startNativeGame(folder) {
  if (!fs.existsSync(NATIVE)) throw new Error(`no desktop game at ${NATIVE} (build the ci preset first)`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-native-'));
  const printed = path.join(scratch, 'printed');
  const printer = spawn('python3', ['-c', PRINTER, printed], { stdio: ['ignore', 'pipe', 'inherit'] });
  const device = await new Promise((resolve, reject) => {
    printer.stdout.once('data', (chunk) => resolve(chunk.toString().trim()));
    printer.once('exit', () => reject(new Error('no pseudo-terminal for the printer')));
  });
  const socket = path.join(scratch, 'tmux.socket');
  const tmux = (...args) => execFileSync('tmux', ['-S', socket, ...args]).toString();
  const command = `cd '${folder}' && PRINTER='${device}' LC_ALL=C.UTF-8 exec '${NATIVE}'`;
  tmux('-f', '/dev/null', 'new-session', '-d', '-s', 'game', '-x', '80', '-y', '25', command);
  const screen = () => tmux('capture-pane', '-p', '-t', 'game');
  return {
    screen,
    async waitFor(text, timeout = 15000) {
      const deadline = Date.now() + timeout;
      while (!screen().includes(text)) {
        if (Date.now() > deadline) throw new Error(`the desktop game never showed "${text}":\n${screen()}`);
        await sleep(50);
      }
    },
    type(text) {
      for (const character of text) {
        if (character === '\r') tmux('send-keys', '-t', 'game', 'Enter');
        else if (character === '\x1b') tmux('send-keys', '-t', 'game', 'Escape');
        else tmux('send-keys', '-t', 'game', '-l', character);
      }
    },
    // What reached the printer so far, as bytes.
    printed: () => (fs.existsSync(printed) ? fs.readFileSync(printed) : Buffer.alloc(0)),
    close() {
      try {
        tmux('kill-server');
      } catch (error) {
        // already gone
      }
      printer.kill();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

module.exports = { NATIVE, startNativeGame };
