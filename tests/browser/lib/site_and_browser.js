// The built site served and a browser to play it in: what every browser suite starts with.
'use strict';
const test = require('node:test');
const { launchBrowser } = require('./browser');
const { SITE, serveSite } = require('./site_server');

// Serves the built site (or `folder`) and launches a browser; `close` ends both. `host` serves it
// under that name, which the browser maps to this machine; `serving` and `launching` pass on to
// serveSite and launchBrowser.
async function openSiteAndBrowser({ folder = SITE, host = null, serving = {}, launching = {} } = {}) {
  const site = await serveSite(folder, host ? { ...serving, host } : serving);
  let browser;
  try {
    const args = [...(launching.args || [])];
    if (host) args.push(`--host-resolver-rules=MAP ${host} 127.0.0.1`);
    browser = await launchBrowser({ ...launching, args });
  } catch (error) {
    site.close();
    throw error;
  }
  return {
    site,
    browser,
    close: async () => {
      await browser.close();
      site.close();
    },
  };
}

// One site and one browser for all the tests of a file: opened before the first, closed after the
// last. The tests read them as `.site` and `.browser` of what this returns.
function shareSiteAndBrowser() {
  const shared = {};
  test.before(async () => {
    Object.assign(shared, await openSiteAndBrowser());
  });
  test.after(async () => {
    await shared.close?.();
  });
  return shared;
}

module.exports = { openSiteAndBrowser, shareSiteAndBrowser };
