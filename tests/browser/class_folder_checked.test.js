// The teacher's page and the game's class-folder form judged by axe-core and the Nu HTML checker:
// signed out, signed in to a class folder of fixtures, and the game's page asking which class and
// then saving there; and the line saying where the record is saved costs the board nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { launchBrowser } = require('./lib/browser');
const { axeViolations, markupProblems } = require('./lib/checkers');
const { SITE } = require('./lib/site_server');
const { startClassServer } = require('./lib/webdav_server');
const device = require('./lib/class_folder');
const game = require('./lib/game');
const screen = require('./lib/screen');

const CLASS = { 'Ann.DAT': ' 7 + 5 =\r\n 56 / 7 =\r\n 3 x 8 =\r\n', 'BEN.DAT': ' 7 + 5 =\r\n', 'Cara.DAT': '' };

async function checked(page, where) {
  assert.deepStrictEqual(await axeViolations(page), [], `axe-core at ${where}`);
  assert.deepStrictEqual(await markupProblems(page), [], `the Nu checker at ${where}`);
}

test('the teacher\'s page and the game\'s class-folder form pass both checkers', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': CLASS } });
  const browser = await launchBrowser();
  try {
    const teacher = await browser.newPage();
    await teacher.goto(`${server.origin}/teacher.html`);
    await teacher.waitForSelector('::-p-aria(Use this class folder[role="button"])');
    await checked(teacher, 'the teacher\'s page, signed out');
    await teacher.goto(`${server.origin}/teacher.html?class=${encodeURIComponent(server.folderUrl('3B'))}`);
    await device.typeInto(teacher, 'User name', 'teacher');
    await device.typeInto(teacher, 'Password', 'chalk');
    await device.clickButton(teacher, 'Use this class folder');
    await teacher.waitForSelector('#children tbody tr');
    await teacher.waitForSelector('#facts table');
    await checked(teacher, 'the teacher\'s page, signed in');

    const tablet = await game.openGame(browser, `${server.origin}/index.html?class=${encodeURIComponent(server.folderUrl('3B'))}`);
    await tablet.waitForSelector('#class-folder:not([hidden])');
    await checked(tablet, 'the game\'s page asking which class');
    await device.typeInto(tablet, 'User name', 'teacher');
    await device.typeInto(tablet, 'Password', 'chalk');
    await device.clickButton(tablet, 'Use this class folder');
    await device.waitForStatus(tablet, /^Saved in class 3B/);
    await checked(tablet, 'the game\'s page saving in the class folder');
  } finally {
    await browser.close();
    await server.close();
  }
});

// The board's width in each window, with the line saying where the record is saved shown: as
// large as without it (640 x 400 at a whole zoom where that fills the room, here by hand).
test('the line saying where the record is saved leaves the board its whole size, in view', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': CLASS } });
  try {
    for (const [width, height, frameWidth] of [[1280, 800, 1280], [390, 844, 384]]) {
      const browser = await launchBrowser();
      try {
        const tablet = await device.openDevice(browser, server.origin, server.folderUrl('3B'));
        await tablet.setViewport({ width, height });
        await game.playAs(tablet, 'Ann');
        const shot = await screen.readScreenshot(tablet);
        const frame = screen.findFrame(shot, { left: 0, top: 0, right: width, bottom: height });
        assert.strictEqual(frame.width, frameWidth, `the board at ${width} x ${height}`);
        assert.ok(frame.top + frame.height <= height, `the board's foot in view at ${width} x ${height}`);
        const line = await tablet.$eval('#class-folder-status', (element) => {
          const { top, bottom, left, right } = element.getBoundingClientRect();
          return { top, bottom, left, right, text: element.textContent };
        });
        assert.match(line.text, /^Saved in class 3B/);
        assert.ok(line.top >= 0 && line.bottom <= height && line.right <= width, `the line in view at ${width} x ${height}`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
  }
});
