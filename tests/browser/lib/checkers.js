// The page judged by checkers made by others: axe-core for accessibility and the Nu HTML checker
// (vnu.jar, on Debian's Java) for valid markup.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const AXE = require.resolve('axe-core/axe.min.js');
const VNU = String(require('vnu-jar'));

// axe-core's violations on the page as it is now, one line each.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) {
    // The checker stays loaded; its script element goes, so that it is no part of the markup.
    const script = await page.addScriptTag({ path: AXE });
    await script.evaluate((element) => element.remove());
  }
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations);
  return violations.map((violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.html).join(' | ')}`);
}

// The Nu checker's errors and warnings on the page's markup as it is now, one line each.
async function markupProblems(page) {
  const markup = await page.evaluate(() => `<!doctype html>\n${document.documentElement.outerHTML}`);
  const file = path.join(os.tmpdir(), `figgleberry-markup-${process.pid}-${Date.now()}.html`);
  fs.writeFileSync(file, markup);
  try {
    // The checker writes its report to standard error.
    const run = spawnSync('java', ['-jar', VNU, '--format', 'json', '--exit-zero-always', file], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`the Nu checker did not run: ${run.stderr || run.error}`);
    return JSON.parse(run.stderr).messages.filter((message) => message.type === 'error' || message.subType === 'warning')
      .map((message) => `${message.type}: ${message.message} (${(message.extract || '').trim()})`);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

module.exports = { axeViolations, markupProblems };
