// A parent's buttons below the game: a child's file downloaded as the game keeps it, and a file
// loaded back that the game then finds whatever the letter case.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

async function waitForFile(file, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    // Firefox makes the file empty first and writes the download beside it, as NAME.part.
    if (fs.existsSync(file) && !fs.existsSync(`${file}.part`)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download at ${file}`);
}

test('a child\'s file downloads byte for byte, and a loaded file is the child\'s record', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  const downloads = browser.downloads;
  try {
    const page = await game.openGame(browser, site.url);
    await game.playAs(page, 'Jenny');
    const line = await game.missOneAddition(page);
    await page.focus('#child-files');
    await page.waitForFunction(() => document.getElementById('child-files').value === 'Jenny.DAT');
    await page.click('#download');
    assert.deepStrictEqual(await waitForFile(path.join(downloads, 'Jenny.DAT')), Buffer.from(line, 'latin1'));

    // Another child's file, from another computer, in another letter case.
    const loaded = path.join(downloads, 'TOM.DAT');
    fs.writeFileSync(loaded, ' 3 x 4 =\r\n 8 / 2 =\r\n', 'latin1');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#upload-label')]);
    await chooser.accept([loaded]);
    await page.waitForFunction(() => /TOM\.DAT loaded/.test(document.getElementById('file-note').textContent));
    await game.changeUser(page, 'Tom');
    const printed = await game.printMissedList(page);
    assert.match(printed, / 3 x 4 =\s+ 8 \/ 2 =/);
    // The parent's list names both children's files.
    const names = await page.$$eval('#child-files option', (options) => options.map((option) => option.value));
    assert.deepStrictEqual(names, ['Jenny.DAT', 'TOM.DAT']);
  } finally {
    await close();
  }
});
