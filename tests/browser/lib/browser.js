// Debian's chromium or Debian's Firefox ESR, headless, through puppeteer-core (Firefox through
// WebDriver BiDi): never a downloaded browser. FIGGLEBERRY_BROWSER=firefox picks Firefox.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const BROWSER = process.env.FIGGLEBERRY_BROWSER || 'chromium';
const CHROMIUM = process.env.FIGGLEBERRY_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIGGLEBERRY_FIREFOX || '/usr/bin/firefox-esr';

// Nothing that reaches out to the network by itself.
const FIREFOX_PREFERENCES = {
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
};

// `preferences` are written into the profile before the start, as the browser's own settings page
// would. No sandbox only where chromium refuses one, as root.
function chromiumOptions(profile, extra, preferences) {
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`, ...extra,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return { executablePath: CHROMIUM, args, headless: true, protocolTimeout: 60000 };
}

// Downloads are saved without asking, in the profile's `downloads` folder (see launchBrowser).
function firefoxDownloads(folder) {
  return {
    'browser.download.folderList': 2,
    'browser.download.dir': folder,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
  };
}

// Headless chromium answers a print dialog at once; Firefox would wait for someone to close it, so
// its printouts go silently to a PDF file in the profile.
function firefoxOptions(profile, preferences) {
  const printer = 'Mozilla_Save_to_PDF';
  const printing = {
    'print.always_print_silent': true,
    'print.show_print_progress': false,
    print_printer: printer.replace(/_/g, ' '),
    [`print.printer_${printer}.print_to_file`]: true,
    [`print.printer_${printer}.print_to_filename`]: path.join(profile, 'printout.pdf'),
  };
  return {
    browser: 'firefox', executablePath: FIREFOX, headless: true, protocolTimeout: 60000,
    userDataDir: profile,
    extraPrefsFirefox: { ...FIREFOX_PREFERENCES, ...printing, ...firefoxDownloads(path.join(profile, 'downloads')), ...preferences },
  };
}

// A fresh profile each time. `args` are further command-line switches of chromium, `preferences`
// its settings and `firefoxPreferences` Firefox's. What the pages download lands in
// `browser.downloads`.
async function launchBrowser({ args = [], preferences = null, firefoxPreferences = {} } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `figgleberry-${BROWSER}-`));
  const options = BROWSER === 'firefox' ? firefoxOptions(profile, firefoxPreferences)
    : chromiumOptions(profile, args, preferences);
  const browser = await puppeteer.launch(options);
  browser.downloads = path.join(profile, 'downloads');
  fs.mkdirSync(browser.downloads, { recursive: true });
  if (BROWSER !== 'firefox') {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: browser.downloads });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

module.exports = { launchBrowser, BROWSER };
