// Two tabs of one child: each adds its line to the same file in the browser's storage, and neither
// writes back a copy that lacks the other's.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

test('two tabs of one child each missing a problem keep both lines', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const first = await game.openGame(browser, site.url);
    const second = await game.openGame(browser, site.url);
    // Both have the child's file in memory before either misses a problem.
    for (const tab of [first, second]) {
      await tab.bringToFront();
      await game.playAs(tab, 'Jenny');
    }
    await first.bringToFront();
    const firstLine = await game.missOneAddition(first);
    await second.bringToFront();
    const secondLine = await game.missOneAddition(second);
    const both = Array.from(Buffer.from(firstLine + secondLine, 'latin1'));
    assert.deepStrictEqual(await game.storedFile(first, 'Jenny.DAT'), both);
    // And the first tab, adding again, keeps the second's line too.
    await first.bringToFront();
    const thirdLine = await game.missOneAddition(first);
    assert.deepStrictEqual(await game.storedFile(second, 'Jenny.DAT'),
                           Array.from(Buffer.from(firstLine + secondLine + thirdLine, 'latin1')));
  } finally {
    await close();
  }
});
