// The class folder's files are the desktop game's own: the desktop game started in a copy of the
// folder finds a child's file the browser wrote (in another letter case), prints the same list,
// and adds its own misses to it in the same bytes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser } = require('./lib/browser');
const { SITE } = require('./lib/site_server');
const { startClassServer } = require('./lib/webdav_server');
const { startNativeGame } = require('./lib/native_game');
const game = require('./lib/game');
const device = require('./lib/class_folder');

// A printout as a reader sees it: lines without their trailing blanks, no form feed, no blank
// lines at the end.
function asRead(text) {
  return text.replace(/\r\n/g, '\n').replace(/\f/g, '').split('\n').map((line) => line.trimEnd()).join('\n').trimEnd();
}

test('the desktop game in a copy of the class folder prints the list the browser prints and writes the same lines', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': {} } });
  const browser = await launchBrowser();
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-folder-copy-'));
  let native = null;
  try {
    const page = await device.openDevice(browser, server.origin, server.folderUrl('3B'));
    await game.playAs(page, 'Jenny');
    const lines = (await device.missProblems(page, 'A', 2)).concat(await device.missProblems(page, 'M', 1));
    await device.waitForStatus(page, /^Saved in class 3B$/);
    const written = server.read('3B', 'Jenny.DAT');
    assert.strictEqual(written, lines.join(''));
    const printedByBrowser = await game.printMissedList(page);

    fs.copyFileSync(server.filePath('3B', 'Jenny.DAT'), path.join(copy, 'Jenny.DAT'));
    native = await startNativeGame(copy);
    await native.waitFor('What is your first name?');
    native.type('JENNY\r');
    await native.waitFor('what would you like to do?');
    native.type('P\r');
    await native.waitFor('roblems you');
    native.type('P\r');
    const last = lines[2].trim();
    await device.waitUntil(() => native.printed().toString('latin1'), (bytes) => bytes.includes(last) && /what would you like/.test(native.screen()),
                           'the desktop game\'s printout', 20000);
    assert.strictEqual(asRead(native.printed().toString('latin1')), asRead(printedByBrowser));

    // A miss in the desktop game goes after the browser's lines, in the same bytes.
    native.type('\x1b');
    await device.waitUntil(() => native.screen(), (screen) => !screen.includes('Print 25 Problems'), 'the main menu');
    native.type('A\r');
    await native.waitFor('Enter a number 1 - 9');
    native.type('9\r');
    await device.waitUntil(() => native.screen(), (screen) => /\d+ \+ \d+ =/.test(screen), 'a question');
    const [, first, second] = native.screen().match(/(\d+) \+ (\d+) =/);
    native.type('99\r');
    await device.waitUntil(() => fs.readFileSync(path.join(copy, 'Jenny.DAT'), 'latin1'), (text) => text.length > written.length,
                           'the desktop game\'s line');
    assert.deepStrictEqual(fs.readdirSync(copy), ['Jenny.DAT']);
    assert.strictEqual(fs.readFileSync(path.join(copy, 'Jenny.DAT'), 'latin1'), `${written} ${first} + ${second} =\r\n`);
  } finally {
    native?.close();
    await browser.close();
    await server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
