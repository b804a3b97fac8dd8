// The game's page in a browser tab: starting it, waiting for what the screen shows, typing, and
// the user files the browser keeps.
'use strict';

const FILES_DATABASE = '/figgleberry';

// Opens the site in a new tab of `browser`, `width` x `height` CSS pixels, and waits until the
// program is loaded. `beforeLoad` runs in the page before any of its scripts.
async function openGame(browser, url, { width = 1000, height = 700, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.setViewport({ width, height });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  return page;
}

// The words of each row of the screen as the page's text for screen readers has them (1-based rows).
async function screenRows(page) {
  return [''].concat(await page.$$eval('#screen-text [data-row]', (rows) => rows.map((row) => row.textContent)));
}

// Waits until `holds(rows)`; fails with `what` and the whole screen after `timeout` ms.
async function waitForRows(page, holds, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let rows = [];
  while (Date.now() < deadline) {
    rows = await screenRows(page);
    if (holds(rows)) return rows;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`${what} never came; the screen was:\n${rows.join('\n')}`);
}

// Waits until row `row` contains `text`.
function waitForRow(page, row, text, timeout = 15000) {
  return waitForRows(page, (rows) => (rows[row] || '').includes(text), `row ${row} with "${text}"`, timeout);
}

async function start(page) {
  await page.keyboard.press(' ');  // a name both protocols know
}

async function typeKeys(page, text) {
  for (const character of text) {
    if (character === '\r') await page.keyboard.press('Enter');
    else if (character === '\x1b') await page.keyboard.press('Escape');
    else await page.keyboard.type(character);
  }
}

// From the name prompt to the main menu.
async function enterName(page, name) {
  await waitForRow(page, 15, 'What is your first name?');
  await typeKeys(page, `${name}\r`);
  await waitForRow(page, 17, 'what');
}

// Start, name, main menu.
async function playAs(page, name) {
  await start(page);
  await enterName(page, name);
}

// From the main menu: Change User, another name, the main menu again.
async function changeUser(page, name) {
  await typeKeys(page, 'C\r');
  await enterName(page, name);
}

// From the main menu: the missed problems printed; returns the printout's text.
async function printMissedList(page) {
  await typeKeys(page, 'P\r');
  await waitForRow(page, 13, 'roblems you');
  await typeKeys(page, 'P\r');
  await page.waitForSelector('#printout');
  return page.$eval('#printout', (frame) => frame.contentDocument.body.innerText);
}

// From the main menu: an addition quiz with highest number 1 and one wrong answer, then Esc back to
// the menu. Returns the line the miss must have added to the child's file.
// From the main menu: an addition quiz up to 1, its first question answered wrong, until "No"
// shows. Returns the line the missed problem makes in the child's file.
async function answerAdditionWrong(page) {
  await typeKeys(page, 'A\r');
  await waitForRow(page, 17, 'Enter a number 1 - 9');
  await typeKeys(page, '1\r');
  const rows = await waitForRow(page, 5, '=');
  const [, first, second] = rows[5].match(/(\d+) \+ (\d+) =/);
  const right = Number(first) + Number(second);
  await typeKeys(page, `${right + 1}\r`);
  await waitForRow(page, 13, 'No');
  return ` ${first} + ${second} =\r\n`;
}

async function missOneAddition(page) {
  const line = await answerAdditionWrong(page);
  // The reaction goes; the next question asks; Esc leaves the quiz.
  await waitForRows(page, (rows) => !(rows[13] || '').includes('No'), 'row 13 without "No"');
  await typeKeys(page, '\x1b');
  await waitForRow(page, 17, 'what');
  return line;
}

// Unfolds the parents' tools in the corner of the screen.
async function openParentsTools(page) {
  await page.$eval('#tools', (tools) => { tools.open = true; });
}

// The bytes of a user file as the browser's storage holds it, or null when it holds none.
async function storedFile(page, name) {
  return page.evaluate((database, path) => new Promise((resolve, reject) => {
    const request = indexedDB.open(database);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? Array.from(get.result.contents) : null);
      };
    };
  }), FILES_DATABASE, `${FILES_DATABASE}/${name}`);
}

module.exports = {
  openGame, screenRows, waitForRows, waitForRow, start, typeKeys, playAs, changeUser, printMissedList, answerAdditionWrong,
  missOneAddition, openParentsTools, storedFile,
};
