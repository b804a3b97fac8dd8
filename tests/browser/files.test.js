// The child's file in the browser: E empties it and the game goes on; a browser that keeps no site
// data plays from memory and says so once; a parent's buttons below the game download a file byte
// for byte and load back only what could be a child's record, asking before one is replaced.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openSiteAndBrowser } = require('./lib/site_and_browser');
const game = require('./lib/game');

const NO_RECORDS = 'This browser keeps no records: the child\'s missed problems are forgotten when the page closes.';

async function waitForFile(file, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    // Firefox makes the file empty first and writes the download beside it, as NAME.part; the
    // downloads here are never empty.
    if (fs.existsSync(file) && fs.statSync(file).size > 0 && !fs.existsSync(`${file}.part`)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download at ${file}`);
}

// Chooses `file` in the page's Load a file button.
async function loadFile(page, file) {
  await game.openParentsTools(page);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#upload-label')]);
  await chooser.accept([file]);
}

async function fileNote(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('file-note').textContent),
                             { timeout: 10000, polling: 25 }, pattern.source);
  return page.$eval('#file-note', (note) => note.textContent);
}

function temporaryFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-files-'));
}

test('E empties the child\'s file and goes back to the menu; the next miss is the file\'s one line', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await game.openGame(browser, site.url);
    await game.playAs(page, 'Jenny');
    await game.missOneAddition(page);
    await game.typeKeys(page, 'E\r');
    await game.waitForRows(page, (rows) => rows.some((row) => /All\s+Done/.test(row)), 'the All Done notice');
    await game.waitForRow(page, 17, 'what');
    // Long enough for anything the removal may still have queued.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), []);
    const line = await game.missOneAddition(page);
    assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), Array.from(Buffer.from(line, 'latin1')));
    assert.strictEqual(await page.$eval('#goodbye', (goodbye) => goodbye.hidden), true);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await close();
  }
});

// Site data blocked as a school's policy blocks it (the browser's own setting for cookies and
// site data, in the profile before the start), and a storage that never answers at all.
function storageNeverAnswers() {
  IDBFactory.prototype.open = function () {
    return Object.create(IDBOpenDBRequest.prototype);
  };
}

const recordless = [
  {
    what: 'site data blocked',
    launching: {
      preferences: { profile: { default_content_setting_values: { cookies: 2 } } },
      firefoxPreferences: { 'network.cookie.cookieBehavior': 2 },
    },
  },
  { what: 'a storage that never answers', beforeLoad: storageNeverAnswers },
];

for (const { what, launching = {}, beforeLoad = null } of recordless) {
  test(`with ${what} the game plays from memory and the page says once that nothing is kept`, async () => {
    const { site, browser, close } = await openSiteAndBrowser({ launching });
    try {
      const page = await game.openGame(browser, site.url, { beforeLoad });
      await game.playAs(page, 'Jenny');
      const line = await game.missOneAddition(page);
      const printed = await game.printMissedList(page);
      assert.ok(printed.includes(line.trim()), printed);
      const said = await page.evaluate(() => document.body.innerText);
      assert.strictEqual(said.split(NO_RECORDS).length - 1, 1, said);
      // Outside the game's screen, and not a notice on it.
      assert.strictEqual(await page.$eval('#screen-text', (mirror) => mirror.textContent.includes('protected')), false);
    } finally {
      await close();
    }
  });
}

// Storage refuses what the page adds, as a browser over its quota does, once the test says so.
function storageFillsUp() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.storageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, args);
  };
}

test('a storage that is full when a miss is added says so as a full disk does, on the screen and to a screen reader', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await game.openGame(browser, site.url, { beforeLoad: storageFillsUp });
    await game.playAs(page, 'Jenny');
    await page.evaluate(() => { window.storageFull = true; });
    await game.answerAdditionWrong(page);
    await game.waitForRows(page, (shown) => shown.some((row) => row.includes('Disk full')), '"Disk full"', 20000);
    // Read out to a screen reader too.
    assert.match(await page.$eval('#screen-news', (news) => news.textContent), /Disk full/);
  } finally {
    await close();
  }
});

test('a child\'s file downloads byte for byte, and a loaded file is the child\'s record', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  const downloads = browser.downloads;
  try {
    const page = await game.openGame(browser, site.url);
    await game.playAs(page, 'Jenny');
    const line = await game.missOneAddition(page);
    await game.openParentsTools(page);
    await page.focus('#child-files');
    await page.waitForFunction(() => document.getElementById('child-files').value === 'Jenny.DAT');
    await page.click('#download');
    assert.deepStrictEqual(await waitForFile(path.join(downloads, 'Jenny.DAT')), Buffer.from(line, 'latin1'));

    // Another child's file, from another computer, in another letter case, ending in the old
    // end-of-file mark: the next miss goes where the mark was.
    const loaded = path.join(downloads, 'TOM.DAT');
    fs.writeFileSync(loaded, ' 3 x 4 =\r\n 8 / 2 =\r\n\x1a', 'latin1');
    await loadFile(page, loaded);
    await fileNote(page, /TOM\.DAT loaded/);
    await game.changeUser(page, 'Tom');
    const tomsLine = await game.missOneAddition(page);
    assert.deepStrictEqual(await game.storedFile(page, 'TOM.DAT'),
                           Array.from(Buffer.from(` 3 x 4 =\r\n 8 / 2 =\r\n${tomsLine}`, 'latin1')));
    const printed = await game.printMissedList(page);
    assert.match(printed, / 3 x 4 =\s+ 8 \/ 2 =/);
    // The parent's list names both children's files.
    const names = await page.$$eval('#child-files option', (options) => options.map((option) => option.value));
    assert.deepStrictEqual(names, ['Jenny.DAT', 'TOM.DAT']);
  } finally {
    await close();
  }
});

// What cannot be a child's record is refused with the reason, and the record stays as it was.
const refused = [
  { what: 'random bytes', name: 'Jenny.DAT', bytes: () => Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 7919 + 13) % 256)),
    reason: /Jenny\.DAT is not a child's record: it is not text/ },
  { what: 'a file over 1 MB', name: 'Jenny.DAT', bytes: () => Buffer.from(' 1 + 1 =\r\n'.repeat(110000), 'latin1'),
    reason: /Jenny\.DAT is not a child's record: it is larger than 1 MB/ },
  { what: 'a name that is no child\'s', name: 'notes.txt', bytes: () => Buffer.from(' 1 + 1 =\r\n', 'latin1'),
    reason: /notes\.txt is not a child's file \(NAME\.DAT\)/ },
];

// A record kept by the site's earlier versions, as their storage left it in the same database.
test('a record the site kept before is the child\'s record now', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  try {
    const page = await game.openGame(browser, site.url);
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/figgleberry', 21);
      request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const transaction = request.result.transaction('FILE_DATA', 'readwrite');
        const store = transaction.objectStore('FILE_DATA');
        store.put({ timestamp: new Date(), mode: 16895 }, '/figgleberry');
        store.put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(' 6 x 7 =\r\n') }, '/figgleberry/Jenny.DAT');
        transaction.oncomplete = () => {
          request.result.close();
          resolve();
        };
        transaction.onerror = () => reject(transaction.error);
      };
    }));
    await page.reload();
    await page.waitForSelector('body[data-ready]', { timeout: 20000 });
    await game.playAs(page, 'jenny');
    const line = await game.missOneAddition(page);
    assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), Array.from(Buffer.from(` 6 x 7 =\r\n${line}`, 'latin1')));
    assert.deepStrictEqual(await page.$$eval('#child-files option', (options) => options.map((option) => option.value)),
                           ['Jenny.DAT']);
  } finally {
    await close();
  }
});

test('Load a file refuses what cannot be a record and asks before replacing a child\'s record', async () => {
  const { site, browser, close } = await openSiteAndBrowser();
  const folder = temporaryFolder();
  try {
    const page = await game.openGame(browser, site.url);
    await game.playAs(page, 'Jenny');
    const line = await game.missOneAddition(page);
    const kept = Array.from(Buffer.from(line, 'latin1'));
    let asked = [];
    let answer = false;
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      answer ? dialog.accept() : dialog.dismiss();
    });
    for (const { what, name, bytes, reason } of refused) {
      const file = path.join(folder, name);
      fs.writeFileSync(file, bytes());
      await loadFile(page, file);
      await fileNote(page, reason);
      assert.deepStrictEqual(asked, [], what);
      assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), kept, what);
      fs.rmSync(file);
    }

    // A real record of the same child, in another letter case: asked first; No keeps the old one.
    const other = path.join(folder, 'JENNY.DAT');
    fs.writeFileSync(other, ' 7 x 8 =\r\n', 'latin1');
    await loadFile(page, other);
    await fileNote(page, /JENNY\.DAT not loaded/);
    assert.strictEqual(asked.length, 1);
    assert.match(asked[0], /Jenny\.DAT/);
    assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), kept);
    asked = [];
    answer = true;
    await loadFile(page, other);
    await fileNote(page, /Jenny\.DAT loaded/);
    assert.strictEqual(asked.length, 1);
    assert.deepStrictEqual(await game.storedFile(page, 'Jenny.DAT'), Array.from(Buffer.from(' 7 x 8 =\r\n', 'latin1')));
  } finally {
    await close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
