// Choosing the class on a device from the school's list, classes.json beside the page: the class
// chosen is the one the lines go to, and the device keeps the choice for its next start.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { launchBrowser } = require('./lib/browser');
const { SITE } = require('./lib/site_server');
const { startClassServer } = require('./lib/webdav_server');
const game = require('./lib/game');
const device = require('./lib/class_folder');

test('a class chosen from the school\'s list gets the lines, and stays chosen on the device', async () => {
  const server = await startClassServer({ site: SITE, classes: { '3B': {}, '4A': {} } });
  server.siteFiles['classes.json'] = JSON.stringify([
    { name: '3B', folder: server.folderUrl('3B') },
    { name: 'Class 4A', folder: server.folderUrl('4A') },
    { name: 'Elsewhere', folder: 'http://school.example/classes/5C/' },
  ]);
  const browser = await launchBrowser();
  try {
    const page = await game.openGame(browser, `${server.origin}/index.html`);
    await page.waitForSelector('#class-folder:not([hidden])');
    const field = await page.waitForSelector('::-p-aria(Class folder)');
    // The list without the class it could only reach over plain http.
    assert.deepStrictEqual(await field.evaluate((select) => Array.from(select.options, (option) => option.textContent)), ['3B', 'Class 4A']);
    await field.select(server.folderUrl('4A'));
    await device.typeInto(page, 'User name', 'teacher');
    await device.typeInto(page, 'Password', 'chalk');
    await device.clickButton(page, 'Use this class folder');
    await device.waitForStatus(page, /^Saved in class Class 4A$/);
    await game.playAs(page, 'Tom');
    const [line] = await device.missProblems(page, 'A', 1);
    await device.waitForStatus(page, /^Saved in class Class 4A$/);
    assert.strictEqual(server.read('4A', 'Tom.DAT'), line);
    assert.strictEqual(server.read('3B', 'Tom.DAT'), null);
    // The next start asks nothing and uses the same class.
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    await device.waitForStatus(page, /^Saved in class Class 4A$/);
    assert.ok(await page.$eval('#class-folder', (section) => section.hidden));
  } finally {
    await browser.close();
    await server.close();
  }
});
