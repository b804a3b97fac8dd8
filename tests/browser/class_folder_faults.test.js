// The class folder failing in every way a school's network and server fail: the game goes on,
// the status line says why the lines wait, and once the server is well every line is in the
// file exactly once.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const device = require('./lib/class_folder');

const START = ' 2 x 3 =\r\n';

const jennyOnOneDevice = (run) => device.jennyOnOneDevice(START, run);

async function deliveredOnce(server, page, expected) {
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  await device.waitForStatus(page, /^Saved in class 3B$/);
  assert.strictEqual(server.read('3B', 'Jenny.DAT'), expected);
}

test('a write whose answer is lost is read back, never repeated blindly: nothing lost, nothing doubled', async () => {
  await jennyOnOneDevice(async (server, page) => {
    let expected = START;
    const cases = [
      { kind: 'kill', landed: true }, // the server wrote the file and was killed before it answered
      { kind: 'lose-answer', landed: true }, // written; the connection dropped on the way back
      { kind: 'drop', landed: false }, // the connection dropped before the server had the request
    ];
    for (const { kind, landed } of cases) {
      // Every write, for the browser may repeat a write whose connection failed.
      server.fault({ method: 'PUT', kind, times: 1000 });
      const [line] = await device.missProblems(page, 'A', 1);
      await device.waitForStatus(page, /^Not yet in class 3B: 1 problem waiting \(no connection\)$/);
      assert.strictEqual(server.read('3B', 'Jenny.DAT'), landed ? expected + line : expected, kind);
      server.clearFaults();
      if (kind === 'kill') await server.apache.start();
      expected += line;
      await deliveredOnce(server, page, expected);
    }
  });
});

test('a file changed between the read and the write: the write is refused (412) and the retry keeps both', async () => {
  await jennyOnOneDevice(async (server, page) => {
    const other = ' 9 - 9 =\r\n';
    server.resetCounts();
    server.fault({ method: 'GET', kind: 'after', then: () => fs.appendFileSync(server.filePath('3B', 'Jenny.DAT'), other, 'latin1') });
    const [line] = await device.missProblems(page, 'A', 1);
    await device.waitForStatus(page, /^Saved in class 3B$/);
    assert.strictEqual(server.read('3B', 'Jenny.DAT'), START + other + line);
    assert.ok(server.counts['PUT 412'] >= 1, JSON.stringify(server.counts));
  });
});

test('refusals, a stall and bad answers: each says why on the status line and loses nothing', async () => {
  await jennyOnOneDevice(async (server, page) => {
    const outside = '<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">' +
      '<D:response><D:href>/class/3B/</D:href></D:response>' +
      '<D:response><D:href>/class/other/Jenny.DAT</D:href></D:response></D:multistatus>';
    const cases = [
      { reason: 'the class folder refused the password', make: () => server.setPassword('teacher', 'changed'),
        mend: () => server.setPassword('teacher', 'chalk') },
      { reason: 'the class folder does not let this user write', fault: { kind: 'status', status: 403 } },
      { reason: 'the class folder was not found', fault: { kind: 'status', status: 404 } },
      { reason: 'the class folder\'s server failed (500)', fault: { kind: 'status', status: 500 } },
      { reason: 'the class folder sent the game to another address', fault: { kind: 'redirect' } },
      { reason: 'the class folder did not answer in time', fault: { kind: 'stall' }, wait: 25000 },
      // Pushing a known file needs no listing: the line goes, and the listing's refusal shows.
      { reason: 'the class folder\'s listing names files outside it', pushed: true,
        fault: { method: 'PROPFIND', kind: 'answer', status: 207, headers: { 'Content-Type': 'application/xml' }, body: outside } },
      { reason: 'a file in the class folder is larger than a record can be', file: ' 1 + 1 =\r\n'.repeat(5 * 104858) },
      { reason: 'Jenny.DAT in the class folder is not a child\'s record', file: 'PK\x03\x04 not a record\r\n' },
    ];
    let expected = START;
    for (const { reason, make, mend, fault, file, wait, pushed } of cases) {
      if (make) make();
      if (fault) server.fault({ times: 1000, ...fault });
      if (file) server.write('3B', 'Jenny.DAT', file);
      const [line] = await device.missProblems(page, 'A', 1);
      if (pushed) await page.evaluate(() => window.dispatchEvent(new Event('online')));
      const escaped = reason.replace(/[()]/g, '\\$&');
      const shown = pushed ? `Class 3B: ${escaped}` : `Not yet in class 3B: 1 problem waiting \\(${escaped}\\)`;
      await device.waitForStatus(page, new RegExp(`^${shown}$`), wait);
      assert.strictEqual(server.read('3B', 'Jenny.DAT'), file || (pushed ? expected + line : expected), reason);
      if (mend) mend();
      server.clearFaults();
      if (file) server.write('3B', 'Jenny.DAT', expected);
      expected += line;
      await deliveredOnce(server, page, expected);
    }
  });
});
