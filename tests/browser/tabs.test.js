// Two tabs of one child: each adds its line to the same file in the browser's storage, and neither
// writes back a copy that lacks the other's; in a secure context and on plain http under a host
// name (no service worker, no Web Locks there), with and without Web Locks.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

function hideWebLocks() {
  delete Navigator.prototype.locks;
}

const cases = [
  { context: 'localhost', host: null, secure: true, locks: true },
  { context: 'localhost', host: null, secure: true, locks: false },
  { context: 'a host name over plain http', host: 'figgleberry-school.test', secure: false, locks: true },
  { context: 'a host name over plain http', host: 'figgleberry-school.test', secure: false, locks: false },
];

const bytes = (text) => Array.from(Buffer.from(text, 'latin1'));

for (const { context, host, secure, locks } of cases) {
  test(`on ${context}, ${locks ? 'with' : 'without'} Web Locks, two tabs of one child keep every line`, async () => {
    const { site, browser, close } = await openSiteAndBrowser({ host });
    try {
      const options = locks ? {} : { beforeLoad: hideWebLocks };
      const first = await game.openGame(browser, site.url, options);
      const second = await game.openGame(browser, site.url, options);
      assert.strictEqual(await first.evaluate(() => window.isSecureContext), secure);
      assert.strictEqual(await first.evaluate(() => Boolean(navigator.locks)), secure && locks);
      // Both have the child's file in memory before either misses a problem.
      for (const tab of [first, second]) {
        await tab.bringToFront();
        await game.playAs(tab, 'Jenny');
      }
      await first.bringToFront();
      const firstLine = await game.missOneAddition(first);
      assert.deepStrictEqual(await game.storedFile(first, 'Jenny.DAT'), bytes(firstLine));
      await second.bringToFront();
      const secondLine = await game.missOneAddition(second);
      assert.deepStrictEqual(await game.storedFile(first, 'Jenny.DAT'), bytes(firstLine + secondLine));
      // And the first tab, adding again, keeps the second's line too; its printout has all three.
      await first.bringToFront();
      const thirdLine = await game.missOneAddition(first);
      assert.deepStrictEqual(await game.storedFile(second, 'Jenny.DAT'), bytes(firstLine + secondLine + thirdLine));
      const printed = await game.printMissedList(first);
      for (const line of [firstLine, secondLine, thirdLine]) assert.ok(printed.includes(line.trim()), printed);
    } finally {
      await close();
    }
  });
}

// The store itself, pressed harder than a child can: two tabs on plain http (no Web Locks there)
// each adding 40 lines to one record at the same moment, none awaited before the next begins.
test('two tabs adding to one record at the same moment keep every line, in each tab\'s order', async () => {
  const host = 'figgleberry-school.test';
  const { site, browser, close } = await openSiteAndBrowser({ host });
  try {
    const tabs = [await game.openGame(browser, site.url), await game.openGame(browser, site.url)];
    const adding = tabs.map((tab, number) => tab.evaluate(async (which) => {
      const { openStorage } = await import('./storage.js');
      const files = await openStorage();
      const encoder = new TextEncoder();
      await new Promise((resolve) => setTimeout(resolve, 200));
      await Promise.all(Array.from({ length: 40 }, (_, line) => files.append('Jenny.DAT', encoder.encode(`${which}:${line}\r\n`))));
    }, number));
    await Promise.all(adding);
    const lines = Buffer.from(await game.storedFile(tabs[0], 'Jenny.DAT')).toString('latin1').split('\r\n').slice(0, -1);
    assert.strictEqual(lines.length, 80);
    for (const which of [0, 1]) {
      assert.deepStrictEqual(lines.filter((line) => line.startsWith(`${which}:`)),
                             Array.from({ length: 40 }, (_, line) => `${which}:${line}`));
    }
  } finally {
    await close();
  }
});
