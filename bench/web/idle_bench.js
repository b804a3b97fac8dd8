// The site at rest: how long from navigation to the game loaded, and what the page costs while the
// child sits at the main menu. In Debian's chromium (and FIGGLEBERRY_BROWSER=firefox: Debian's
// Firefox ESR, where WebDriver BiDi has no figure of the main thread's tasks).
// Prints figures; passes and fails nothing.
//   node bench/web/idle_bench.js [SITE_FOLDER]   (default build/web/site; needs npm ci in tests/browser)
//
// The clocks:
// - navigation to the game loaded: the page's own clock (0 at navigation start) when the program
//   has loaded, its storage is mounted and the page says so (body[data-ready]), median of LOADS
//   fresh tabs;
// - idle: IDLE_SECONDS at the main menu, starting QUIET_SECONDS after the menu showed (the sound's
//   context is kept running 5 s after the last tune). A process's CPU share is its user + system
//   time (/proc/PID/stat, in ticks of 10 ms, threads that ended included) over the wall time; its
//   main thread's (its first thread) is the time the kernel counted that thread on a CPU
//   (/proc/PID/task/PID/schedstat, in nanoseconds, finer than ticks for such small shares).
//   Printed: the game's renderer process (found by a moment's busy loop in the page) and its main
//   thread, the other renderers, the whole browser; in chromium also the main thread's busy share as the
//   renderer's TaskDuration over the wall time (Chrome DevTools Protocol, Performance domain), as
//   earlier figures were taken;
// - what the main thread did (chromium): a trace of TRACE_SECONDS more at the menu, after the
//   measured time so that the trace's own cost stays out of the figures; its tasks by what they ran.
'use strict';
const fs = require('fs');
const path = require('path');
const root = path.join(__dirname, '../..');
const browserTests = path.join(root, 'tests/browser');
const { BROWSER } = require(path.join(browserTests, 'lib/browser'));
const { benchSite } = require('./bench_site');
const game = require(path.join(browserTests, 'lib/game'));

const SITE = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const LOADS = 5;
const QUIET_SECONDS = 6;
const IDLE_SECONDS = 20;
const TICKS_PER_SECOND = 100;  // Linux's USER_HZ
const TRACE_SECONDS = 10;
// Between the Performance domain's start and the measured window.
const SETTLE_SECONDS = 2;

// The moment the page says the game has loaded, on the page's clock.
function noteLoaded() {
  new MutationObserver((changes, observer) => {
    if (!document.body?.dataset.ready) return;
    window.figgleberryLoaded = performance.now();
    observer.disconnect();
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function loadTimes(browser, url) {
  const times = [];
  for (let load = 0; load < LOADS; ++load) {
    const page = await game.openGame(browser, url, { beforeLoad: noteLoaded });
    await page.waitForFunction(() => window.figgleberryLoaded !== undefined);
    times.push(await page.evaluate(() => window.figgleberryLoaded));
    await page.close();
  }
  console.log(`navigation to the game loaded, over ${LOADS} tabs: median ${median(times).toFixed(0)} ms, ` +
              `fastest ${Math.min(...times).toFixed(0)} ms, slowest ${Math.max(...times).toFixed(0)} ms`);
}

function cpuSeconds(process) {
  const stat = fs.readFileSync(`/proc/${process}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / TICKS_PER_SECOND;
}

function mainThreadSeconds(process) {
  return Number(fs.readFileSync(`/proc/${process}/task/${process}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
}

// Every process under `pid`, with its command line's kind and the CPU time so far of all its
// threads and of its first (main) thread, in seconds.
function processesUnder(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // gone meanwhile
    }
  }
  const measured = (process, type) => ({ pid: process, type, all: cpuSeconds(process), main: mainThreadSeconds(process) });
  const found = [measured(pid, 'browser')];
  const visit = (parent) => {
    for (const child of children.get(parent) || []) {
      try {
        // chromium rewrites its command line into one string; Firefox's content processes end in their kind.
        const command = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8').replace(/\0/g, ' ').trim();
        const type = command.match(/--type=(\S+)/)?.[1] ||
                     (command.includes('-contentproc') ? `content ${command.split(' ').at(-1)}` : path.basename(command.split(' ')[0]));
        found.push(measured(child, type));
      } catch (error) {
        continue;
      }
      visit(child);
    }
  };
  visit(pid);
  return found;
}

// Each process's share of a core between two looks, busiest first.
function sharesBetween(before, after, wall) {
  const share = (seconds) => 100 * seconds / wall;
  return after.map((process) => {
    const earlier = before.find((candidate) => candidate.pid === process.pid) ?? { all: 0, main: 0 };
    return { ...process, share: share(process.all - earlier.all), mainShare: share(process.main - earlier.main) };
  }).sort((a, b) => b.share - a.share);
}

// The game's renderer process: the one whose main thread runs the page's busy loop.
async function rendererOf(page, pid) {
  const before = processesUnder(pid);
  await page.evaluate(() => {
    const end = performance.now() + 300;
    while (performance.now() < end) ;
  });
  const after = processesUnder(pid);
  return sharesBetween(before, after, 1).sort((a, b) => b.mainShare - a.mainShare)[0].pid;
}

function printShares(used, game) {
  const total = used.reduce((sum, process) => sum + process.share, 0);
  const renderer = used.find((process) => process.pid === game);
  const others = used.filter((process) => process.pid !== game && /^(renderer|content)/.test(process.type));
  console.log(`    the game's renderer process: ${renderer.share.toFixed(2)} % of a core, its main thread ` +
              `${renderer.mainShare.toFixed(2)} %; the other renderers: ${others.map((process) => `${process.share.toFixed(2)} %`).join(', ')}`);
  console.log(`    the whole browser, ${used.length} processes: ${total.toFixed(2)} %; the busiest: ` +
              used.slice(0, 3).map((process) => `${process.type} ${process.share.toFixed(2)} %`).join(', '));
}

async function idleFor(pid) {
  const before = { processes: processesUnder(pid), at: process.hrtime.bigint() };
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const after = { processes: processesUnder(pid), at: process.hrtime.bigint() };
  const wall = Number(after.at - before.at) / 1e9;
  return { wall, used: sharesBetween(before.processes, after.processes, wall) };
}

// A task of the main thread by what it ran: a script's function, a frame drawn, or the browser's own.
function kindOfTask(inside) {
  const call = inside.find((event) => event.name === 'FunctionCall')?.args?.data;
  if (call) return `script ${call.functionName || '(anonymous)'} (${call.url.split('/').pop()}:${call.lineNumber})`;
  if (inside.some((event) => event.name === 'Commit')) return 'a frame drawn';
  return 'scheduling and messages';
}

async function mainThreadWork(page) {
  await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8.execute'] });
  await new Promise((resolve) => setTimeout(resolve, TRACE_SECONDS * 1000));
  const { traceEvents } = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
  const mainThreads = new Set(traceEvents.filter((event) => event.name === 'thread_name' && event.args.name === 'CrRendererMain')
    .map((event) => `${event.pid}:${event.tid}`));
  const byThread = new Map();
  for (const event of traceEvents) {
    const thread = `${event.pid}:${event.tid}`;
    if (event.ph !== 'X' || !mainThreads.has(thread)) continue;
    if (!byThread.has(thread)) byThread.set(thread, []);
    byThread.get(thread).push(event);
  }
  // The page's main thread is the busiest: the browser's own pages sit idle.
  const busy = (events) => events.filter((event) => event.name === 'RunTask').reduce((sum, event) => sum + event.dur, 0);
  const events = [...byThread.values()].sort((a, b) => busy(b) - busy(a))[0].sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const kinds = new Map();
  for (let at = 0; at < events.length; ++at) {
    const task = events[at];
    if (task.name !== 'RunTask') continue;
    let end = at + 1;
    while (end < events.length && events[end].ts < task.ts + task.dur) ++end;
    const kind = kindOfTask(events.slice(at + 1, end));
    const sum = kinds.get(kind) || { count: 0, duration: 0 };
    kinds.set(kind, { count: sum.count + 1, duration: sum.duration + task.dur });
    at = end - 1;
  }
  console.log(`  the main thread's tasks over ${TRACE_SECONDS} s more, traced:`);
  for (const [kind, { count, duration }] of [...kinds].sort((a, b) => b[1].duration - a[1].duration)) {
    console.log(`    ${kind}: ${count} tasks, ${(duration / 1000).toFixed(1)} ms (${(duration / 1000 / count).toFixed(2)} ms each)`);
  }
}

async function idleMenu(browser, url) {
  const page = await game.openGame(browser, url);
  await game.playAs(page, 'Ann');
  const pid = browser.process().pid;
  const renderer = await rendererOf(page, pid);
  await new Promise((resolve) => setTimeout(resolve, QUIET_SECONDS * 1000));
  const session = BROWSER === 'firefox' ? null : await page.createCDPSession();
  const metric = async () => {
    if (!session) return null;
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
  };
  if (session) await session.send('Performance.enable');
  await new Promise((resolve) => setTimeout(resolve, SETTLE_SECONDS * 1000));
  const before = await metric();
  const idle = await idleFor(pid);
  const after = await metric();
  console.log(`at the main menu over ${idle.wall.toFixed(1)} s, from ${QUIET_SECONDS + SETTLE_SECONDS} s after it showed:`);
  if (session) {
    const busy = after.TaskDuration - before.TaskDuration;
    const taskWall = after.Timestamp - before.Timestamp;
    console.log(`    the page's main thread busy (TaskDuration): ${(100 * busy / taskWall).toFixed(2)} % ` +
                `(script ${(1000 * (after.ScriptDuration - before.ScriptDuration)).toFixed(1)} ms)`);
  }
  printShares(idle.used, renderer);
  if (session) await mainThreadWork(page);
  await page.close();
}

benchSite(SITE, async (browser, url) => {
  await loadTimes(browser, url);
  await idleMenu(browser, url);
});
