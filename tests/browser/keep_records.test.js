// The parents' request that the browser keep the records: made by the toolbar's button, never by
// the child's start key (Firefox shows its question over the game then).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

// The browser's answer is the page address's fragment: #allow or #refuse.
function answerPersistRequests() {
  window.persistRequests = 0;
  navigator.storage.persisted = () => Promise.resolve(false);
  navigator.storage.persist = () => {
    ++window.persistRequests;
    return Promise.resolve(location.hash === '#allow');
  };
}

const answers = [
  { answer: 'allow', note: /keeps the records/, buttonAfter: false },
  { answer: 'refuse', note: /may clear the records/, buttonAfter: true },
];

for (const { answer, note, buttonAfter } of answers) {
  test(`storage is asked to persist only from the parents' button (the browser's answer: ${answer})`, async () => {
    const page = await game.openGame(suite.browser, `${suite.site.url}#${answer}`, { beforeLoad: answerPersistRequests });
    await game.start(page);
    await game.waitForRow(page, 15, 'What is your first name?');
    assert.strictEqual(await page.evaluate(() => window.persistRequests), 0);
    await game.openParentsTools(page);
    await page.click('#keep-records');
    await page.waitForFunction(() => document.getElementById('keep-note').textContent !== '');
    assert.strictEqual(await page.evaluate(() => window.persistRequests), 1);
    assert.match(await page.$eval('#keep-note', (element) => element.textContent), note);
    assert.strictEqual(await page.$eval('#keep-records', (button) => !button.hidden), buttonAfter);
    await page.close();
  });
}
