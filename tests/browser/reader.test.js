// What a screen reader gets: the screen's words in reading order, without the glyphs that draw
// the frame, the board, the faces and the shadows; what changed, announced; and a page that
// axe-core and the Nu HTML checker find nothing wrong with.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { shareSiteAndBrowser } = require('./lib/site_and_browser');
const { axeViolations, markupProblems } = require('./lib/checkers');
const game = require('./lib/game');

const suite = shareSiteAndBrowser();

const text = (page, selector) => page.$eval(selector, (element) => element.textContent.replace(/\s+/g, ' ').trim());

async function checked(page, where) {
  assert.deepStrictEqual(await axeViolations(page), [], `axe-core at ${where}`);
  assert.deepStrictEqual(await markupProblems(page), [], `the Nu checker at ${where}`);
}

test('the greeting, the menu, a question, a wrong and a right answer read as words, and pass both checkers', async () => {
  const page = await game.openGame(suite.browser, suite.site.url);
  await checked(page, 'the invitation to play');
  await game.start(page);
  await game.waitForRow(page, 15, 'What is your first name?');
  const frame = '<Esc> to Exit FIGGLEBERRY v1.5';
  assert.strictEqual(await text(page, '#screen-text'),
                     'HI! My name is Nimbo Slatewhisk, but you can call me Nimbo. All my friends do. ' +
                     `What is your first name? ${frame}`);
  assert.strictEqual(await text(page, '#screen-news'),
                     'HI! My name is Nimbo Slatewhisk, but you can call me Nimbo. All my friends do. What is your first name?');
  await checked(page, 'the greeting');

  await game.typeKeys(page, 'Ann\r');
  await game.waitForRow(page, 17, 'what');
  const menu = 'Addition Subtraction Multiplication Division Information Print Change User Empty Your File ' +
    'Ann, what would you like to do?';
  assert.strictEqual(await text(page, '#screen-text'), `${menu} ${frame}`);
  assert.ok((await text(page, '#screen-news')).endsWith(menu), await text(page, '#screen-news'));
  await checked(page, 'the menu');

  await game.typeKeys(page, 'A\r');
  await game.waitForRow(page, 17, 'Enter a number 1 - 9');
  await game.typeKeys(page, '1\r');
  const rows = await game.waitForRow(page, 5, '=');
  const [, first, second] = rows[5].match(/^(\d+) \+ (\d+) =$/);
  const score = 'QUESTION 1 CORRECT INCORRECT';
  assert.strictEqual(await text(page, '#screen-text'), `${first} + ${second} = <Esc> to Exit ${score}`);
  assert.ok((await text(page, '#screen-news')).includes(`${first} + ${second} =`), await text(page, '#screen-news'));
  await checked(page, 'a question');

  const right = Number(first) + Number(second);
  await game.typeKeys(page, `${right + 1}\r`);
  await game.waitForRow(page, 15, `${first} + ${second} = ${right}`);
  assert.strictEqual(await text(page, '#screen-text'),
                     `${first} + ${second} = ${right + 1} No ${first} + ${second} = ${right} <Esc> to Exit ${score} 1`);
  const news = await text(page, '#screen-news');
  for (const part of ['No', `${first} + ${second} = ${right}`, `${score} 1`]) assert.ok(news.includes(part), `${part} in: ${news}`);
  await checked(page, 'a wrong answer');

  // The next question, answered right: the praise on row 14 is announced.
  const next = await game.waitForRows(page, (shown) => /^\d+ \+ \d+ =$/.test(shown[5] || '') && !(shown[13] || '').includes('No'),
                                      'the second question');
  const [, again, more] = next[5].match(/^(\d+) \+ (\d+) =$/);
  await game.typeKeys(page, `${Number(again) + Number(more)}\r`);
  const praised = await game.waitForRows(page, (shown) => (shown[14] || '').trim() !== '', 'a praise on row 14');
  const praise = praised[14].trim();
  assert.ok((await text(page, '#screen-news')).includes(praise), `${praise} in: ${await text(page, '#screen-news')}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('the help page passes both checkers', async () => {
  const page = await suite.browser.newPage();
  await page.goto(new URL('help.html', suite.site.url).href);
  await checked(page, 'the help page');
  await page.close();
});
