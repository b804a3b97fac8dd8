// 30 devices of one class, 25 misses each, pushed to the class folder at once: Debian's Apache
// with mod_dav on loopback, each device a browser profile of its own in Debian's chromium. Prints
// the time until every line is in the folder, the requests per line and the retries; passes and
// fails nothing.
//   node bench/web/class_folder_bench.js [SITE_FOLDER]   (default build/web/site; needs npm ci in tests/browser)
// The misses are made offline through the page's own record store, as the game stores them (one
// step of the store and its news to the class folder's module), so that all 30 devices push at one
// moment; the pushes are the page's own, on the real server.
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

// In the page: 25 lines added to the child's file in the store, each told to the class folder's
// module as the game's own storing tells it.
function missOffline(name, count) {
  const files = window.Module.figgleberryFiles;
  let chain = Promise.resolve();
  for (let miss = 0; miss < count; ++miss) {
    const line = ` ${miss % 10} + ${(miss * 7) % 10} =\r\n`;
    chain = chain.then(() => files.update(name, (bytes) => {
      const old = bytes || new Uint8Array();
      const next = new Uint8Array(old.length + line.length);
      next.set(old);
      for (let at = 0; at < line.length; ++at) next[old.length + at] = line.charCodeAt(at);
      window.dispatchEvent(new CustomEvent('figgleberry-file-committed', { detail: { name, bytes: next } }));
      return next;
    }));
  }
  return chain;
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
    server.fault({ kind: 'drop', times: 1e9 });
    await Promise.all(pages.map((page, at) => page.evaluate(missOffline, `Child${String.fromCharCode(65 + (at % CHILDREN))}.DAT`, MISSES)));
    await Promise.all(pages.map((page) => device.waitForStatus(page, /problems waiting/, 60000)));
    server.clearFaults();
    server.resetCounts();
    const started = Date.now();
    await Promise.all(pages.map((page) => page.evaluate(() => window.dispatchEvent(new Event('online')))));
    const total = DEVICES * MISSES;
    let inFolder = 0;
    while (Date.now() - started < 600000) {
      inFolder = 0;
      for (let child = 0; child < CHILDREN; ++child) {
        inFolder += (server.read('3B', `Child${String.fromCharCode(65 + child)}.DAT`) || '').split('\r\n').length - 1;
      }
      if (inFolder >= total) break;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const seconds = (Date.now() - started) / 1000;
    const requests = ['PROPFIND', 'LOCK', 'GET', 'PUT', 'UNLOCK'].reduce((sum, method) => sum + (server.counts[method] || 0), 0);
    console.log(`class folder: ${DEVICES} devices of one class (${CHILDREN} children, two devices each), ${MISSES} misses each, pushed at once`);
    console.log(`  every line in the folder after   ${seconds.toFixed(2)} s (${inFolder} of ${total} lines)`);
    console.log(`  requests                         ${requests} (${(requests / total).toFixed(2)} per line)`);
    for (const method of ['PROPFIND', 'LOCK', 'GET', 'PUT', 'UNLOCK']) {
      console.log(`    ${method.padEnd(9)}                    ${server.counts[method] || 0}`);
    }
    console.log(`  retries: file busy (LOCK 423)    ${server.counts['LOCK 423'] || 0}`);
    console.log(`  retries: file changed (PUT 412)  ${server.counts['PUT 412'] || 0}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
