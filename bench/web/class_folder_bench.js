// 30 devices of one class, 25 misses each, pushed to the class folder at once (and then 25 more
// each, pushed as they come): Debian's Apache with mod_dav on loopback, each device a browser
// profile of its own in Debian's chromium. Prints the time until every line is in the folder, the
// requests per line and the retries; passes and fails nothing.
//   node bench/web/class_folder_bench.js [SITE_FOLDER]   (default build/web/site; needs npm ci in tests/browser)
// The misses are made offline through the page's own record store, as the game stores them, so
// that all 30 devices push at one moment; the pushes are the page's own, on the real server.
'use strict';
const path = require('path');
const root = path.join(__dirname, '../..');
const browserTests = path.join(root, 'tests/browser');
const { launchBrowser } = require(path.join(browserTests, 'lib/browser'));
const { startClassServer } = require(path.join(browserTests, 'lib/webdav_server'));
const device = require(path.join(browserTests, 'lib/class_folder'));

const SITE = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const DEVICES = 30;
const MISSES = 25;
const CHILDREN = 15; // two devices each: every file has two writers at once
const METHODS = ['PROPFIND', 'LOCK', 'GET', 'PUT', 'UNLOCK'];

// In the page: `count` lines added to the child's file through the page's record store, as the
// game adds them, `pause` milliseconds apart; the store tells the class folder's module of each.
async function miss(name, count, pause) {
  const { openStorage } = await import('./storage.js');
  const files = await openStorage();
  for (let made = 0; made < count; ++made) {
    const line = ` ${made % 10} + ${(made * 7) % 10} =\r\n`;
    await files.append(name, Uint8Array.from(line, (character) => character.charCodeAt(0)));
    await new Promise((resolve) => setTimeout(resolve, pause));
  }
}

async function main() {
  const server = await startClassServer({ site: SITE, classes: { '3B': {} } });
  const browser = await launchBrowser();
  try {
    const folder = server.folderUrl('3B');
    const pages = [];
    for (let at = 0; at < DEVICES; ++at) {
      const context = await browser.createBrowserContext();
      pages.push(await device.openDevice(context, server.origin, folder));
    }
    const childFile = (at) => `Child${String.fromCharCode(65 + (at % CHILDREN))}.DAT`;
    const linesInFolder = () => Array.from({ length: CHILDREN }, (_, child) => childFile(child))
      .reduce((sum, file) => sum + (server.read('3B', file) || '').split('\r\n').length - 1, 0);
    const report = (title, started, expected) => {
      const seconds = (Date.now() - started) / 1000;
      const lines = linesInFolder();
      const requests = METHODS.reduce((sum, method) => sum + (server.counts[method] || 0), 0);
      console.log(title);
      console.log(`  every line in the folder after   ${seconds.toFixed(2)} s (${lines} of ${expected} lines)`);
      console.log(`  requests                         ${requests} (${(requests / (DEVICES * MISSES)).toFixed(2)} per line)`);
      for (const method of METHODS) console.log(`    ${method.padEnd(9)}                    ${server.counts[method] || 0}`);
      console.log(`  retries: file busy (LOCK 423)    ${server.counts['LOCK 423'] || 0}`);
      console.log(`  retries: file changed (PUT 412)  ${server.counts['PUT 412'] || 0}`);
    };
    const waitForLines = async (expected, started) => {
      while (linesInFolder() < expected && Date.now() - started < 600000) await new Promise((resolve) => setTimeout(resolve, 20));
    };

    // Offline first: every device's 25 lines wait, then all push at the same moment.
    server.fault({ kind: 'drop', times: 1e9 });
    await Promise.all(pages.map((page, at) => page.evaluate(miss, childFile(at), MISSES, 0)));
    await Promise.all(pages.map((page) => device.waitForStatus(page, /problems waiting/, 60000)));
    server.clearFaults();
    server.resetCounts();
    let started = Date.now();
    await Promise.all(pages.map((page) => page.evaluate(() => window.dispatchEvent(new Event('online')))));
    await waitForLines(DEVICES * MISSES, started);
    report(`class folder: ${DEVICES} devices of one class (${CHILDREN} children, two devices each), ${MISSES} misses each waiting, pushed at once`,
           started, DEVICES * MISSES);

    // Online: each miss pushed as it comes, a miss every half second on every device at once.
    await Promise.all(pages.map((page) => device.waitForStatus(page, /^Saved in class/, 60000)));
    server.resetCounts();
    started = Date.now();
    await Promise.all(pages.map((page, at) => page.evaluate(miss, childFile(at), MISSES, 500)));
    await waitForLines(2 * DEVICES * MISSES, started);
    report(`the same devices online, a miss every 0.5 s each, each pushed as it comes (time from the first miss)`,
           started, 2 * DEVICES * MISSES);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
