// The site arriving in the browser: a new version served as an ordinary web host serves files
// (fresh for a day in the browser's own cache, modified a month ago) replaces the kept one at the
// next start; and a page where the game cannot be loaded says so.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const { SITE } = require('./lib/site_server');
const game = require('./lib/game');

// Waits until the kept copy of the site is the one named `cache`, alone.
async function waitForKeptSite(page, cache) {
  await page.waitForFunction(async (name) => {
    const names = (await caches.keys()).filter((kept) => kept.startsWith('figgleberry-'));
    return names.length === 1 && names[0] === name;
  }, { timeout: 20000, polling: 100 }, cache);
}

test('a new version on an ordinary web host replaces the kept site at the next start', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-site-'));
  fs.cpSync(SITE, folder, { recursive: true });
  const { site, browser, close } = await openSiteAndBrowser({ folder, serving: { caching: 'ordinary' } });
  try {
    const page = await game.openGame(browser, site.url);
    const oldCache = `figgleberry-${fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8').match(/VERSION = '(\w+)'/)[1]}`;
    await waitForKeptSite(page, oldCache);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

    // The new version: another page and another version of the worker that keeps it.
    const index = path.join(folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Figgleberry</title>', '<title>Figgleberry, new</title>'));
    const worker = path.join(folder, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/VERSION = '\w+'/, 'VERSION = \'new\''));

    // The first start after it still plays the kept site and fetches the new one meanwhile.
    await page.reload();
    await page.waitForSelector('body[data-ready]', { timeout: 20000 });
    await waitForKeptSite(page, 'figgleberry-new');
    await page.reload();
    await page.waitForSelector('body[data-ready]', { timeout: 20000 });
    assert.strictEqual(await page.title(), 'Figgleberry, new');
  } finally {
    await close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('in a sandboxed frame, where the game cannot be loaded, the page says so', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await browser.newPage();
    // Another page of the same host that embeds the game in a frame allowed scripts, nothing more.
    await page.goto(`${site.url}embedding-page`);
    await page.evaluate((url) => {
      const frame = document.createElement('iframe');
      frame.sandbox = 'allow-scripts';
      frame.src = url;
      document.body.appendChild(frame);
    }, `${site.url}index.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => /could not be loaded/.test(document.getElementById('start').textContent),
                                { timeout: 20000, polling: 50 });
    assert.match(await frame.$eval('#start', (start) => start.textContent), /^The game could not be loaded/);
  } finally {
    await close();
  }
});

// A host that lacks one of the site's files (a copy cut short): the page says the game could not
// be loaded rather than waiting for a key that starts nothing.
for (const missing of ['figgleberry.wasm', 'figgleberry.js', 'page.js']) {
  test(`with ${missing} missing on the host, the page says the game could not be loaded`, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-site-'));
    fs.cpSync(SITE, folder, { recursive: true });
    fs.rmSync(path.join(folder, missing));
    const { site, browser, close } = await openSiteAndBrowser({ folder });
    try {
      const page = await browser.newPage();
      await page.goto(site.url);
      await page.waitForFunction(() => /could not be loaded/.test(document.getElementById('start').textContent),
                                 { timeout: 20000, polling: 50 });
      assert.match(await page.$eval('#start', (start) => start.textContent), /^The game could not be loaded/);
    } finally {
      await close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}
