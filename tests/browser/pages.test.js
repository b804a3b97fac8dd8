// The site's pages beyond the game's screen: the printout, the goodbye, and the game offline.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const { SITE, serveSite } = require('./lib/site_server');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

function pagesOf(pdf) {
  const file = path.join(os.tmpdir(), `figgleberry-printout-${process.pid}.pdf`);
  fs.writeFileSync(file, pdf);
  try {
    return Number(execFileSync('pdfinfo', [file], { encoding: 'utf8' }).match(/^Pages:\s+(\d+)/m)[1]);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

test('a worksheet printed after a Change User is one sheet of A4 and one of Letter', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.playAs(page, 'Ann');
  // The deepest wait of the program: the printout, in the print menu, after a restart.
  await game.changeUser(page, 'Bob');
  await game.typeKeys(page, 'P\r');
  await game.waitForRow(page, 4, 'Print 25 Problems');
  await game.typeKeys(page, 'A\r');
  await game.waitForRow(page, 17, 'Enter a number 1 - 9');
  await game.typeKeys(page, '5\r');
  await page.waitForSelector('#printout');
  const printout = await page.$eval('#printout', (frame) => frame.srcdoc);
  const lines = await page.$eval('#printout', (frame) => frame.contentDocument.body.innerText.split('\n'));
  assert.ok(lines.some((line) => line.includes('FIGGLEBERRY v1.5')), lines.join('\n'));
  assert.ok(lines.length >= 50, `${lines.length} lines`);
  const sheet = await suite.browser.newPage();
  await sheet.setContent(printout);
  for (const format of ['A4', 'Letter']) {
    assert.strictEqual(pagesOf(await sheet.pdf({ format, preferCSSPageSize: true })), 1, format);
  }
  await sheet.close();
  // Back from the print dialog, the keys reach the game.
  await game.waitForRow(page, 4, 'Print 25 Problems');
  await game.typeKeys(page, '\x1b');
  await game.waitForRow(page, 17, 'what');
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('Esc at the menu ends the game with a goodbye page', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.playAs(page, 'Ann');
  await game.typeKeys(page, '\x1b');
  // The credits wait for a key.
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('Made by'),
                             { polling: 25, timeout: 15000 });
  await game.typeKeys(page, ' ');
  await page.waitForSelector('#goodbye:not([hidden])', { timeout: 15000 });
  assert.match(await page.$eval('#goodbye', (goodbye) => goodbye.innerText), /Goodbye, reload to play again/);
  assert.strictEqual(await page.$eval('#game', (screen) => screen.hidden), true);
  await page.close();
});

test('after one visit the game starts and plays with the network cut off', async () => {
  const ownSite = await serveSite(SITE);
  const page = await game.openGame(suite.browser, ownSite.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  ownSite.close();
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  await game.playAs(page, 'Ann');
  await page.close();
});

test('the single-file page plays from file://, sounding and keeping the record', async () => {
  const single = process.env.FIGGLEBERRY_SINGLE_PAGE || path.join(SITE, '..', 'figgleberry.html');
  const page = await game.openGame(suite.browser, `file://${single}`);
  await game.playAs(page, 'Ann');
  assert.strictEqual(await page.evaluate(() => document.body.dataset.sound), 'on');
  const line = await game.missOneAddition(page);
  assert.deepStrictEqual(await game.storedFile(page, 'Ann.DAT'), Array.from(Buffer.from(line, 'latin1')));
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a new version of the site replaces the kept one at the next start', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-site-'));
  fs.cpSync(SITE, copy, { recursive: true });
  const ownSite = await serveSite(copy);
  try {
    const page = await game.openGame(suite.browser, ownSite.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    const kept = await page.evaluate(() => caches.keys());
    // The new version: another page and another digest in its service worker.
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Figgleberry</title>', '<title>Figgleberry, next</title>'));
    const worker = path.join(copy, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    await page.reload();
    await page.waitForFunction(() => caches.keys().then((names) => names.includes('figgleberry-next') && names.length === 1),
                               { timeout: 15000, polling: 100 });
    assert.notDeepStrictEqual(kept, ['figgleberry-next']);
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    assert.strictEqual(await page.title(), 'Figgleberry, next');
    await page.close();
  } finally {
    ownSite.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('the information screen points to the site\'s help page, which the Help link opens', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await game.playAs(page, 'Ann');
  await game.typeKeys(page, 'I\r');
  const rows = await game.waitForRow(page, 7, 'Read the help');
  assert.match(rows[8], /page: the Help/);
  assert.match(rows[12], /Help tells how\./);
  assert.match(rows[15], /file named after them in the browser\./);
  const help = await page.$eval('#tools a[href="help.html"]', (link) => link.href);
  const helpPage = await suite.browser.newPage();
  const response = await helpPage.goto(help);
  assert.strictEqual(response.status(), 200);
  assert.match(await helpPage.title(), /help/);
  await helpPage.close();
  await game.typeKeys(page, ' ');
  await game.waitForRow(page, 17, 'what');
  await page.close();
});
