// The desktop game (the plain build's binary) in a private tmux server, in a folder of its own,
// printing through a print scheduler of the test's own with one keeping queue (the printer
// tests' private_scheduler helper): what it shows and what it prints.
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// Where the build put the desktop game and the scheduler helper: the build tells; else the plain
// build beside this one.
const PLAIN = path.join(__dirname, '../../../build/plain');
const NATIVE = process.env.FIGGLEBERRY_NATIVE_BIN || path.join(PLAIN, 'app/figgleberry');
const SCHEDULER = process.env.FIGGLEBERRY_PRIVATE_SCHEDULER || path.join(PLAIN, 'tests/printer/figgleberry_private_scheduler');
const QUEUE = 'classroom';

// Starts the scheduler; resolves to its settings (CUPS_SERVER, FB_JOBS, ...) and the process,
// which runs until its standard input closes.
function startScheduler() {
  const scheduler = spawn(SCHEDULER, [QUEUE], { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let said = '';
    scheduler.stdout.on('data', (chunk) => {
      said += chunk.toString();
      if (!/^FB_SPOOL=/m.test(said)) return;
      const settings = {};
      for (const [, name, value] of said.matchAll(/^(\w+)='?([^'\n]*)'?$/gm)) settings[name] = value;
      resolve({ scheduler, settings });
    });
    scheduler.once('exit', (status) => reject(new Error(`the private print scheduler did not start (status ${status})`)));
  });
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function startNativeGame(folder) {
  if (!fs.existsSync(NATIVE)) throw new Error(`no desktop game at ${NATIVE} (build the ci preset first)`);
  if (!fs.existsSync(SCHEDULER)) throw new Error(`no print scheduler helper at ${SCHEDULER} (build the ci preset first)`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-native-'));
  const { scheduler, settings } = await startScheduler();
  const socket = path.join(scratch, 'tmux.socket');
  const tmux = (...args) => execFileSync('tmux', ['-S', socket, ...args]).toString();
  const command = `cd '${folder}' && CUPS_SERVER='${settings.CUPS_SERVER}' LPDEST=${QUEUE} LC_ALL=C.UTF-8 exec '${NATIVE}'`;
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
    // What the queue has printed so far (its finished jobs, in order), as bytes.
    printed: () => Buffer.concat(fs.readdirSync(settings.FB_JOBS).filter((name) => name.startsWith('job-')).sort()
      .map((name) => fs.readFileSync(path.join(settings.FB_JOBS, name)))),
    close() {
      try {
        tmux('kill-server');
      } catch (error) {
        // already gone
      }
      scheduler.stdin.end();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

module.exports = { NATIVE, startNativeGame };
