// What each browser benchmark starts with: the built site served, a browser, its version printed;
// `measure(browser, url)` prints the figures. Ends with a non-zero status on any error.
'use strict';
const path = require('path');
const browserTests = path.join(__dirname, '../../tests/browser');
const { launchBrowser } = require(path.join(browserTests, 'lib/browser'));
const { serveSite } = require(path.join(browserTests, 'lib/site_server'));

function benchSite(folder, measure) {
  (async () => {
    const site = await serveSite(folder);
    const browser = await launchBrowser();
    try {
      console.log(`browser: ${await browser.version()}`);
      await measure(browser, site.url);
    } finally {
      await browser.close();
      site.close();
    }
  })().catch((error) => {
    console.error(error);
    process.exitCode = 1;
  });
}

module.exports = { benchSite };
