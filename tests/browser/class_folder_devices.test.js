// Many devices of one class add to the class folder's files at once (Apache's mod_dav on
// loopback): every line arrives, once, in the order each device made it; a device without the
// server keeps its lines and delivers them when the server is back.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { launchBrowser } = require('./lib/browser');
const { SITE } = require('./lib/site_server');
const { startClassServer } = require('./lib/webdav_server');
const game = require('./lib/game');
const device = require('./lib/class_folder');

const linesOf = (text) => (text || '').split(/(?<=\r\n)/).filter(Boolean);

test('two devices of one child missing at the same moment both keep their lines, each in its order', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': {} } });
  const browsers = [await launchBrowser(), await launchBrowser()];
  try {
    const folder = server.folderUrl('3B');
    const pages = await Promise.all(browsers.map((browser) => device.openDevice(browser, server.origin, folder)));
    await Promise.all(pages.map((page) => game.playAs(page, 'Jenny')));
    const [added, taken] = await Promise.all([device.missProblems(pages[0], 'A', 3), device.missProblems(pages[1], 'S', 3)]);
    const text = await device.waitUntil(() => server.read('3B', 'Jenny.DAT'), (found) => linesOf(found).length >= 6,
                                        'six lines in Jenny.DAT');
    const lines = linesOf(text);
    assert.strictEqual(lines.length, 6, text);
    assert.deepStrictEqual(lines.filter((line) => line.includes('+')), added);
    assert.deepStrictEqual(lines.filter((line) => line.includes('-')), taken);
    for (const page of pages) await device.waitForStatus(page, /^Saved in class 3B$/);
    // At its next start each device's own copy is the folder's: both devices' lines, none twice.
    for (const page of pages) {
      await page.reload();
      await device.waitUntil(async () => Buffer.from(await game.storedFile(page, 'Jenny.DAT') || []).toString('latin1'),
                             (copy) => copy === text, 'the folder\'s copy on the device');
    }
  } finally {
    for (const browser of browsers) await browser.close();
    await server.close();
  }
});

test('ten devices of one class missing at once: every line is in its child\'s file', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': { 'Ann.DAT': ' 1 + 1 =\r\n' } } });
  const browser = await launchBrowser();
  try {
    const folder = server.folderUrl('3B');
    // Five children, each on two devices: two devices write each file at once.
    const children = ['Ann', 'Ben', 'Cara', 'Dev', 'Eli'];
    const contexts = await Promise.all(Array.from({ length: 10 }, () => browser.createBrowserContext()));
    const pages = [];
    for (const context of contexts) pages.push(await device.openDevice(context, server.origin, folder));
    await Promise.all(pages.map((page, at) => game.playAs(page, children[at % 5])));
    const made = await Promise.all(pages.map((page) => device.missProblems(page, 'A', 2)));
    for (const [at, child] of children.entries()) {
      const expected = (child === 'Ann' ? 1 : 0) + made[at].length + made[at + 5].length;
      const text = await device.waitUntil(() => server.read('3B', `${child}.DAT`),
                                          (found) => linesOf(found).length >= expected, `${expected} lines of ${child}`);
      const lines = linesOf(text);
      assert.strictEqual(lines.length, expected, `${child}: ${text}`);
      const sorted = (list) => [...list].sort();
      const fromDevices = child === 'Ann' ? lines.slice(1) : lines;
      assert.deepStrictEqual(sorted(fromDevices), sorted(made[at].concat(made[at + 5])), child);
    }
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a device without its server keeps three misses and delivers them once when the server is back', async () => {
  await device.jennyOnOneDevice(' 2 x 3 =\r\n', async (server, page) => {
    await server.apache.stop();
    const lines = await device.missProblems(page, 'A', 3);
    await device.waitForStatus(page, /^Not yet in class 3B: 3 problems waiting \(no connection\)$/);
    assert.strictEqual(server.read('3B', 'Jenny.DAT'), ' 2 x 3 =\r\n');
    // Meanwhile the printed list reads the device's own copy.
    const printed = await game.printMissedList(page);
    for (const line of [' 2 x 3 =\r\n', ...lines]) assert.ok(printed.includes(line.trim()), `${line} in:\n${printed}`);
    await server.apache.start();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await device.waitForStatus(page, /^Saved in class 3B$/);
    assert.strictEqual(server.read('3B', 'Jenny.DAT'), ` 2 x 3 =\r\n${lines.join('')}`);
    // Another start of the page pushes nothing again.
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    await device.waitForStatus(page, /^Saved in class 3B$/);
    assert.strictEqual(server.read('3B', 'Jenny.DAT'), ` 2 x 3 =\r\n${lines.join('')}`);
  });
});

test('E on a device empties the child\'s file in the class folder, and what the child misses next starts it again', async () => {
  await device.jennyOnOneDevice(' 2 x 3 =\r\n 4 + 4 =\r\n', async (server, page) => {
    await game.typeKeys(page, 'E\r');
    await device.waitUntil(() => server.read('3B', 'Jenny.DAT'), (text) => text === '', 'the emptied file');
    await game.waitForRow(page, 17, 'what');
    const [line] = await device.missProblems(page, 'A', 1);
    await device.waitForStatus(page, /^Saved in class 3B$/);
    assert.strictEqual(server.read('3B', 'Jenny.DAT'), line);
  });
});
