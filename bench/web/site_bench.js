// The site in Debian's chromium, headless: what a family downloads and how the page behaves.
// Prints figures; passes and fails nothing.
//   node bench/web/site_bench.js [SITE_FOLDER]   (default build/web/site; needs npm ci in tests/browser)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const root = path.join(__dirname, '../..');
const browserTests = path.join(root, 'tests/browser');
const { benchSite } = require('./bench_site');
const game = require(path.join(browserTests, 'lib/game'));

const SITE = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const KEY_SAMPLES = 30;

function sizes() {
  console.log('download (raw / gzip -9):');
  let raw = 0;
  let packed = 0;
  for (const name of fs.readdirSync(SITE).sort()) {
    const bytes = fs.readFileSync(path.join(SITE, name));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gzipped;
    console.log(`  ${name.padEnd(22)} ${(bytes.length / 1024).toFixed(1).padStart(7)} KB ${(gzipped / 1024).toFixed(1).padStart(7)} KB`);
  }
  console.log(`  ${'the whole site'.padEnd(22)} ${(raw / 1024).toFixed(1).padStart(7)} KB ${(packed / 1024).toFixed(1).padStart(7)} KB`);
}

// Every frame the page draws, with the page's clock, and the keys as they come.
function recordFrames() {
  window.figgleberryFrames = [];
  window.addEventListener('figgleberry-frame', () => window.figgleberryFrames.push(performance.now()));
  window.figgleberryKeys = [];
  window.addEventListener('keydown', (event) => window.figgleberryKeys.push(event.timeStamp), true);
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

async function startUp(browser, url) {
  const page = await game.openGame(browser, url, { beforeLoad: recordFrames });
  const pressed = await page.evaluate(() => performance.now());
  await game.start(page);
  await page.waitForFunction(() => window.figgleberryFrames.length > 0, { polling: 5 });
  const first = await page.evaluate(() => window.figgleberryFrames[0]);
  console.log(`start key to the first frame: ${(first - pressed).toFixed(1)} ms`);
  return page;
}

// At the name prompt: a letter and Backspace, each from its keydown to the frame that shows it.
async function keyToFrame(page) {
  const delays = [];
  for (let sample = 0; sample < KEY_SAMPLES; ++sample) {
    const frames = await page.evaluate(() => window.figgleberryFrames.length);
    await page.keyboard.press(sample % 2 === 0 ? 'KeyA' : 'Backspace');
    await page.waitForFunction((count) => window.figgleberryFrames.length > count, { polling: 'raf' }, frames);
    delays.push(await page.evaluate(() => window.figgleberryFrames.at(-1) - window.figgleberryKeys.at(-1)));
  }
  console.log(`key to changed frame over ${KEY_SAMPLES} keys: median ${percentile(delays, 0.5).toFixed(2)} ms, ` +
              `95th percentile ${percentile(delays, 0.95).toFixed(2)} ms, worst ${Math.max(...delays).toFixed(2)} ms`);
}

sizes();
benchSite(SITE, async (browser, url) => {
  const page = await startUp(browser, url);
  await game.waitForRow(page, 15, 'What is your first name?');
  await keyToFrame(page);
});
