// Devices of a class: the game's page in a browser profile of its own, pointed at a class folder
// through the page's own form, and missing problems as a child does.
'use strict';
const { launchBrowser } = require('./browser');
const { SITE } = require('./site_server');
const { startClassServer } = require('./webdav_server');
const game = require('./game');

const SIGNS = { A: '+', S: '-', M: 'x' };

// Opens the game on `origin` with a teacher's link to `folder`, signs in with the form, and
// waits until the status line says the class folder is in use.
async function openDevice(context, origin, folder, { user = 'teacher', password = 'chalk', expect = /^Saved in class / } = {}) {
  const page = await game.openGame(context, `${origin}/index.html?class=${encodeURIComponent(folder)}`);
  await page.waitForSelector('#class-folder:not([hidden])');
  await typeInto(page, 'User name', user);
  await typeInto(page, 'Password', password);
  await clickButton(page, 'Use this class folder');
  if (expect) await waitForStatus(page, expect);
  return page;
}

// The form's fields as a school's instructions name them: by their accessible labels.
async function typeInto(page, label, text) {
  const field = await page.waitForSelector(`::-p-aria(${label})`);
  await field.click({ clickCount: 3 });
  await field.type(text);
}

async function clickButton(page, name) {
  const button = await page.waitForSelector(`::-p-aria(${name}[role="button"])`);
  await button.click();
}

async function status(page) {
  return page.$eval('#class-folder-status', (line) => line.textContent);
}

async function waitForStatus(page, pattern, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let shown = '';
  while (Date.now() < deadline) {
    shown = await status(page);
    if (pattern.test(shown)) return shown;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the status line never matched ${pattern}; it said "${shown}"`);
}

// From the main menu: a quiz of `letter` (A, S or M) up to 9 with `count` wrong answers in a
// row, then Esc back to the menu. Returns the lines the misses add to the child's file, in order.
async function missProblems(page, letter, count) {
  await game.typeKeys(page, `${letter}\r`);
  await game.waitForRow(page, 17, 'Enter a number 1 - 9');
  await game.typeKeys(page, '9\r');
  const lines = [];
  const question = new RegExp(`(\\d+) \\${SIGNS[letter]} (\\d+) =`);
  for (let miss = 0; miss < count; ++miss) {
    const rows = await game.waitForRow(page, 5, '=');
    const [, first, second] = rows[5].match(question);
    await game.typeKeys(page, '99\r');
    await game.waitForRow(page, 13, 'No');
    await game.waitForRows(page, (rows) => !(rows[13] || '').includes('No'), 'row 13 without "No"');
    lines.push(` ${first} ${SIGNS[letter]} ${second} =\r\n`);
  }
  await game.typeKeys(page, '\x1b');
  await game.waitForRow(page, 17, 'what');
  return lines;
}

// Waits until `read()` gives what `done` accepts; fails with the last thing read.
async function waitUntil(read, done, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await read();
    if (done(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${what} never came; last seen: ${JSON.stringify(last)}`);
}

// The lines of `text` that `lines` made, in the order the file has them.
function inFileOrder(text, lines) {
  const all = text.split(/(?<=\r\n)/);
  return all.filter((line) => lines.includes(line));
}

// A class 3B holding `jenny` as Jenny.DAT, and one device of Jenny's signed in to it at the main
// menu: `run(server, page)`, then both closed.
async function jennyOnOneDevice(jenny, run) {
  const server = await startClassServer({ site: SITE, classes: { '3B': { 'Jenny.DAT': jenny } } });
  const browser = await launchBrowser();
  try {
    const page = await openDevice(browser, server.origin, server.folderUrl('3B'));
    await game.playAs(page, 'Jenny');
    await run(server, page);
  } finally {
    await browser.close();
    await server.close();
  }
}

module.exports = { jennyOnOneDevice, openDevice, typeInto, clickButton, status, waitForStatus, missProblems, waitUntil, inFileOrder };
