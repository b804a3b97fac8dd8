// Debian's chromium, headless, through puppeteer-core: never a downloaded browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.FIGGLEBERRY_CHROMIUM || '/usr/bin/chromium';

// A fresh profile each time, nothing that reaches out to the network by itself; no sandbox only
// where chromium refuses one, as root. `args` are further command-line switches; `preferences`
// are written into the profile before the start, as the browser's own settings page would.
async function launchBrowser({ args: extra = [], preferences = null } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-chromium-'));
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`, ...extra,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true, protocolTimeout: 60000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

module.exports = { launchBrowser };
