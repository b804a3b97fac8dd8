// The class folder's rules, in the page's own modules: which read-back shows that a write whose
// answer was lost landed, which bytes are a record, and which addresses may carry a password.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');

const shared = shareSiteAndBrowser();

async function inPage(module, run, cases) {
  const page = await shared.browser.newPage();
  try {
    await page.goto(`${shared.site.url}help.html`);
    return await page.evaluate(async (path, body, table) => {
      const rules = await import(path);
      return table.map((row) => new Function('rules', 'row', body)(rules, row));
    }, `./${module}`, run, cases);
  } finally {
    await page.close();
  }
}

test('a write whose answer was lost is taken as landed only when the file read back shows it', async () => {
  const A = ' 1 + 1 =\r\n';
  const B = ' 2 + 2 =\r\n';
  const C = ' 3 x 3 =\r\n';
  const cases = [
    // found, base, target, landed
    [A + B, A, A + B, true], // our line is there
    [A + B + C, A, A + B, true], // and another device's after it
    [A, A, A + B, false], // the write never came
    [A + C, A, A + B, false], // another device's write came instead
    ['', '', A, false], // a new file never made
    [A, '', A, true], // a new file made
    ['', A + B, '', true], // emptied
    [C, A + B, '', true], // emptied, then another device added
    [A + B, A + B, '', false], // not emptied
    [A + B + C, A + B, '', false], // not emptied; another device added
  ];
  const landed = await inPage('class-folder-record.js', 'return rules.writeLanded(row[0], row[1], row[2]);', cases);
  assert.deepStrictEqual(landed, cases.map((row) => row[3]));
});

test('only missed-problem lines ended by CR LF are a record', async () => {
  const cases = [
    ['', true],
    [' 7 + 5 =\r\n 56 / 7 =\r\n 0 - 0 =\r\n 3 x 8 =\r\n', true],
    [' 7 + 5 =\n', false],
    [' 7 + 5 =', false],
    [' 7 + 5 =\r\nhello\r\n', false],
    ['PK\x03\x04', false],
    [' 7 * 5 =\r\n', false],
    [' 123 + 5 =\r\n', false],
  ];
  const records = await inPage('class-folder-record.js', 'return rules.isRecord(row[0]);', cases);
  assert.deepStrictEqual(records, cases.map((row) => row[1]));
});

test('a class folder\'s address: https anywhere, plain http only on this computer, no password in it', async () => {
  const cases = [
    ['https://school.example/classes/3B', 'https://school.example/classes/3B/'],
    ['https://school.example/classes/3B/?x=1#y', 'https://school.example/classes/3B/'],
    ['http://localhost:8080/class/3B/', 'http://localhost:8080/class/3B/'],
    ['http://127.0.0.1/class/3B/', 'http://127.0.0.1/class/3B/'],
    ['http://[::1]/class/3B/', 'http://[::1]/class/3B/'],
    ['http://school.example/classes/3B/', 'problem'],
    ['http://192.168.1.5/classes/3B/', 'problem'],
    ['ftp://school.example/3B/', 'problem'],
    ['https://class:secret@school.example/3B/', 'problem'],
  ];
  const checked = await inPage('class-folder-choice.js', 'const c = rules.checkFolder(row[0]); return c.folder || "problem";', cases);
  assert.deepStrictEqual(checked, cases.map((row) => row[1]));
});
