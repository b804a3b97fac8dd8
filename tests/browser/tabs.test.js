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
