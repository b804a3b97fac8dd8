// The teacher's page on a class folder of fixtures: the table of children and the grids of facts
// say what the files say, and nothing is written but the E the teacher confirms.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { launchBrowser } = require('./lib/browser');
const { SITE } = require('./lib/site_server');
const { startClassServer } = require('./lib/webdav_server');
const device = require('./lib/class_folder');
const game = require('./lib/game');

// Counted by hand from the files below.
const CLASS = {
  'Ann.DAT': ' 7 + 5 =\r\n 7 + 5 =\r\n 9 - 4 =\r\n 56 / 7 =\r\n',
  'BEN.DAT': ' 7 + 5 =\r\n 3 x 8 =\r\n 3 x 8 =\r\n 3 x 8 =\r\n',
  'Cara.DAT': '',
  'notes.txt': 'not a child\'s file',
};
const TABLE = [
  ['Ann', '2', '1', '0', '1'],
  ['BEN', '1', '0', '3', '0'],
  ['Cara', '0', '0', '0', '0'],
];
// Children who missed each fact (a child missing it twice counts once); every other square is 0.
const FACTS = { '7 + 5': '2', '9 - 4': '1', '3 x 8': '1', '56 / 7': '1' };

// An odd number of lines, so that the last row has a left side only.
const DAN = ' 12 - 5 =\r\n 6 x 7 =\r\n 81 / 9 =\r\n 7 + 5 =\r\n 9 - 4 =\r\n';
// Where a row's right side starts on the printed page (1-based).
const RIGHT_COLUMN = 42;

async function signIn(page, origin, folder) {
  await page.goto(`${origin}/teacher.html?class=${encodeURIComponent(folder)}`);
  await device.typeInto(page, 'User name', 'teacher');
  await device.typeInto(page, 'Password', 'chalk');
  await device.clickButton(page, 'Use this class folder');
  await page.waitForSelector('#children tbody tr');
}

const tableRows = (page) => page.$$eval('#children tbody tr', (rows) => rows.map((row) =>
  Array.from(row.cells).slice(0, 5).map((cell) => cell.textContent)));

test('the teacher\'s table and grids say what the class folder\'s files say; only a confirmed E writes', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': CLASS } });
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    server.resetCounts();
    await signIn(page, server.origin, server.folderUrl('3B'));
    assert.deepStrictEqual(await tableRows(page), TABLE);
    const squares = await page.$$eval('#facts td[data-fact]', (cells) => cells.map((cell) => [cell.dataset.fact, cell.textContent]));
    assert.strictEqual(squares.length, 3 * 100 + 81);
    const shown = Object.fromEntries(squares.filter(([, count]) => count !== ''));
    assert.deepStrictEqual(shown, FACTS);
    // The most missed fact is the darkest square.
    const [darkest] = await page.$$eval('#facts td[data-fact]', (cells) => cells
      .filter((cell) => cell.style.background)
      .sort((one, other) => Number(other.textContent) - Number(one.textContent))
      .map((cell) => cell.dataset.fact));
    assert.strictEqual(darkest, '7 + 5');
    assert.deepStrictEqual(Object.keys(server.counts).filter((what) => !/^(PROPFIND|GET)/.test(what)), []);

    // E for BEN, first dismissed, then confirmed.
    const answers = [false, true];
    const questions = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      return answers.shift() ? dialog.accept() : dialog.dismiss();
    });
    await device.clickButton(page, 'Empty BEN\'s file');
    await device.waitUntil(async () => questions.length, (asked) => asked === 1, 'the question');
    assert.strictEqual(server.read('3B', 'BEN.DAT'), CLASS['BEN.DAT']);
    await device.clickButton(page, 'Empty BEN\'s file');
    await page.waitForFunction(() => /BEN's file is empty now/.test(document.getElementById('class-note').textContent));
    assert.strictEqual(server.read('3B', 'BEN.DAT'), '');
    assert.match(questions[0], /Empty BEN's file\?/);
    assert.deepStrictEqual((await tableRows(page))[1], ['BEN', '0', '0', '0', '0']);
    assert.strictEqual(server.read('3B', 'Ann.DAT'), CLASS['Ann.DAT']);
  } finally {
    await browser.close();
    await server.close();
  }
});

test('the teacher\'s printout of a child is the game\'s printout of the same file, fetched only when asked for', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': { ...CLASS, 'Dan.DAT': DAN } } });
  const teacher = await launchBrowser();
  const child = await launchBrowser();
  try {
    const page = await teacher.newPage();
    const fetched = [];
    const errors = [];
    page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    page.on('pageerror', (error) => errors.push(error.message));
    await signIn(page, server.origin, server.folderUrl('3B'));
    assert.deepStrictEqual(fetched.filter((file) => file.startsWith('/figgleberry-printout')), []);
    // The file is read afresh for each printout: a server that fails then prints nothing, and says so.
    server.fault({ method: 'GET', kind: 'status', status: 500, times: 1 });
    await device.clickButton(page, 'Print Dan\'s missed problems');
    await page.waitForFunction(() => /^Dan's missed problems could not be printed: ./.test(document.getElementById('class-note').textContent));
    assert.strictEqual(await page.$('#printout'), null);
    await device.clickButton(page, 'Print Dan\'s missed problems');
    await page.waitForSelector('#printout');
    const printed = await page.$eval('#printout', (frame) => frame.contentDocument.body.innerText);
    assert.ok(fetched.includes('/figgleberry-printout.wasm'));

    const lines = DAN.split('\r\n').slice(0, -1);
    const rows = [];
    for (let at = 0; at < lines.length; at += 2) {
      rows.push(`${lines[at].padEnd(RIGHT_COLUMN - 1)}${lines[at + 1] ?? ''}`.trimEnd());
    }
    const problemRows = printed.split('\n').filter((row) => row.includes('=')).map((row) => row.trimEnd());
    assert.deepStrictEqual(problemRows, rows);

    const tablet = await device.openDevice(child, server.origin, server.folderUrl('3B'));
    await game.playAs(tablet, 'Dan');
    assert.strictEqual(printed, await game.printMissedList(tablet));
    assert.deepStrictEqual(errors, []);
  } finally {
    await teacher.close();
    await child.close();
    await server.close();
  }
});

test('the teacher\'s sign-in refuses a wrong password and plain http to another computer, each with its message', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': CLASS } });
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const cases = [
      { folder: server.folderUrl('3B'), password: 'wrong', message: 'This class folder cannot be used: the class folder refused the password.' },
      { folder: 'http://school.example/class/3B/', password: 'chalk', message: /needs an https:\/\/ address/ },
    ];
    for (const { folder, password, message } of cases) {
      server.resetCounts();
      await page.goto(`${server.origin}/teacher.html?class=${encodeURIComponent(folder)}`);
      await device.typeInto(page, 'User name', 'teacher');
      await device.typeInto(page, 'Password', password);
      await device.clickButton(page, 'Use this class folder');
      const said = await device.waitUntil(() => page.$eval('#sign-in-problem', (line) => line.textContent),
                                          (text) => text && !text.startsWith('Trying'), 'a message', 15000);
      if (message instanceof RegExp) {
        assert.match(said, message);
        assert.deepStrictEqual(server.counts, {}, 'nothing is asked of any server');
      } else {
        assert.strictEqual(said, message);
      }
      assert.ok(await page.$eval('#class', (section) => section.hidden));
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
