// The browser program's speed: the time from navigation to the first board drawn, and to that
// board's first paint on screen, medians of fresh page loads of the page a visitor gets, and the
// time to draw a full 8 x 8 board on the canvas (scripts/web.sh, which runs this, measures the sizes).
// Usage: node tests/web/measure.js BUILD_DIR [start | phases]
//   start: only the first board, as the web stage prints it; it fails only if the page does not start
//   phases: where a first board's time goes, read from Chromium's trace of one fresh page load
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { Worker } = require('worker_threads');
const { launch, open, writeFigures } = require('./support.js');

const build = path.resolve(process.argv[2] || 'build-web');
const startOnly = process.argv[3] === 'start';
const phasesOnly = process.argv[3] === 'phases';
if (process.argv[3] !== undefined && !startOnly && !phasesOnly) throw new Error('usage: measure.js BUILD_DIR [start | phases]');
const loads = 5;
// The board's paint area in the desktop window, as CMake wrote it from session/WindowLayout.h.
const box = JSON.parse(fs.readFileSync(path.join(build, 'texts', 'texts.json'), 'utf8')).PBox;
const area = { width: box[2], height: box[3] };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// A full board: every cell holds its solution digit on a yellow box, every clue drawn.
async function drawing(page) {
  return page.evaluate(({ width, height }) => {
    const answer = __zl._zl_new_game(8);
    const canvas = document.getElementById('board');
    const ratio = canvas.width / width;
    // Hit tests use the cell size of the last drawing.
    __zl._zl_render(width, height, ratio);
    // Clicking the cell's middle steps it, by the view's geometry on that area.
    const size = __zl._zl_board_geometry(width, height, 0);
    const x0 = __zl._zl_board_geometry(width, height, 1);
    const y0 = __zl._zl_board_geometry(width, height, 2);
    for (let x = 1; x <= 8; ++x) {
      for (let y = 1; y <= 8; ++y) {
        const cx = x0 + (x - 1) * size + size / 2;
        const cy = y0 + (y - 1) * size + size / 2;
        for (let k = 0; k < 9 && __zl._zl_entry(x, y) !== __zl._zl_solution(x, y); ++k) __zl._zl_click(cx, cy, width, height);
      }
    }
    __zl._zl_set_highlight(1);
    const context = canvas.getContext('2d');
    // performance.now() is coarse without cross-origin isolation, so loops are timed, ten series
    // of a hundred drawings; reading one pixel after each drawing makes the canvas finish it.
    const series = (draw) => {
      const times = [];
      for (let s = 0; s < 10; ++s) {
        const start = performance.now();
        for (let i = 0; i < 100; ++i) draw();
        times.push((performance.now() - start) / 100);
      }
      times.sort((a, b) => a - b);
      return (times[4] + times[5]) / 2;
    };
    const both = series(() => {
      __zl._zl_render(width, height, ratio);
      context.getImageData(0, 0, 1, 1);
    });
    // The part in C++: the same drawing recorded, with no canvas to replay it on.
    __zl.zellaroCanvas = null;
    const recording = series(() => __zl._zl_render(width, height, ratio));
    __zl.zellaroCanvas = canvas;
    return { answer, both, recording, filled: [...Array(64).keys()].every((i) => __zl._zl_entry(i % 8 + 1, (i >> 3) + 1) === __zl._zl_solution(i % 8 + 1, (i >> 3) + 1)) };
  }, area);
}

// Milliseconds from navigation to the page's class "ready", which it sets once its first board is
// handed to the canvas, and to the first paint on screen after it, in COUNT fresh browser contexts
// (nothing cached) of the served page. Until it is ready the page shows nothing but its background
// (the loading notice waits half a second), so its first contentful paint is the frame that brings
// the board; a load where it came earlier, the notice's, has no such time.
async function firstBoards(browser, origin, count) {
  const starts = [];
  const shown = [];
  for (let i = 0; i < count; ++i) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
      await open(page, `${origin}/site/`);
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
        { timeout: 15000 });
      const [ready, painted] = await page.evaluate(() => [window.__zlReady,
        performance.getEntriesByName('first-contentful-paint')[0].startTime]);
      starts.push(ready);
      if (painted >= ready) shown.push(painted);
    } finally {
      await context.close();
    }
  }
  return { starts, shown };
}

// Where the time of a first board goes: one fresh load traced, its renderer's events between
// navigation and the first paint summed by phase.
const traceCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'loading', 'blink.user_timing', 'v8.wasm', 'blink', 'cc'];
async function phases(browser, origin) {
  const context = await browser.createBrowserContext();
  const file = path.join(build, 'figures', 'first-board-trace.json');
  fs.mkdirSync(path.dirname(file), { recursive: true });
  let timing;
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
    await page.tracing.start({ path: file, categories: traceCategories });
    await open(page, `${origin}/site/`);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
      { timeout: 15000 });
    timing = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      const files = {};
      for (const entry of performance.getEntriesByType('resource')) {
        files[entry.name.replace(/.*\//, '')] = [entry.startTime, entry.responseEnd];
      }
      return { page: navigation.responseEnd, files, ready: window.__zlReady,
        painted: performance.getEntriesByName('first-contentful-paint')[0].startTime };
    });
    await page.tracing.stop();
  } finally {
    await context.close();
  }
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  const threads = new Map(events.filter((e) => e.ph === 'M' && e.name === 'thread_name')
    .map((e) => [e.pid + ':' + e.tid, e.args.name]));
  const start = events.find((e) => e.name === 'navigationStart' && /\/site\/$/.test((e.args.data || {}).documentLoaderURL || ''));
  const at = (e) => (e.ts - start.ts) / 1000;
  const main = events.filter((e) => e.pid === start.pid && threads.get(e.pid + ':' + e.tid) === 'CrRendererMain' &&
    e.ph === 'X' && at(e) >= 0 && at(e) <= timing.painted);
  const first = (name) => main.find((e) => e.name === name && (name !== 'EvaluateScript' || /zellaro\.js/.test(JSON.stringify(e.args))));
  const end = (e) => (e ? at(e) + e.dur / 1000 : NaN);
  // The main thread's time in events of these names within [from, to], each event counted once
  // (not again inside another of them).
  const busy = (names, from, to) => {
    let sum = 0;
    let reach = -Infinity;
    for (const e of main) {
      if (!names.includes(e.name) || at(e) < from || end(e) > to || at(e) < reach) continue;
      sum += e.dur / 1000;
      reach = end(e);
    }
    return sum;
  };
  const script = first('EvaluateScript');
  const instantiated = end(first('wasm.SyncInstantiate'));
  const frame = main.find((e) => e.name === 'Commit' && at(e) >= timing.ready);
  const ms = (value) => `${value.toFixed(1)} ms`;
  const rows = [
    ['the page received', ms(timing.page)],
    ['zellaro.wasm asked for, received', `${ms(timing.files['zellaro.wasm'][0])}, ${ms(timing.files['zellaro.wasm'][1])}`],
    ['zellaro.js asked for, received', `${ms(timing.files['zellaro.js'][0])}, ${ms(timing.files['zellaro.js'][1])}`],
    ['style and layout before the script runs', ms(busy(['UpdateLayoutTree', 'Layout'], 0, at(script)))],
    ['the script run (from, for)', `${ms(at(script))}, ${ms(script.dur / 1000)}`],
    ['the wasm compiled and instantiated', ms(instantiated)],
    ['the first board handed to the canvas (ready)', ms(timing.ready)],
    ['  of which style and layout', ms(busy(['UpdateLayoutTree', 'Layout'], instantiated, timing.ready))],
    ['  of which the wasm compiled lazily', ms(busy(['wasm.CompileLazy'], instantiated, timing.ready))],
    ['  the longest task from the script on', ms(Math.max(...main.filter((e) => e.name === 'RunTask' &&
      end(e) > at(script) && at(e) < timing.ready).map((e) => e.dur / 1000)))],
    ['the next frame committed (its canvas drawn: of it)', frame ? `${ms(end(frame))} (${ms(busy(['Canvas2DResourceProvider::ProduceCanvasResource'], at(frame), end(frame)))})` : 'none'],
    ['the first paint on screen', ms(timing.painted)],
  ];
  console.log('where a first board\'s time goes, in one traced load (tracing slows it):');
  for (const [what, value] of rows) console.log(`  ${what.padEnd(52)} ${value}`);
  console.log(`(the trace: ${file})`);
}

// The test's file server on a thread of its own: in this one, whose event loop also takes every
// message the browser sends, it answered a fresh load's script and wasm tens of milliseconds late
// on a busy machine, which a host serving files does not. Resolves to its port and how to stop it.
function serveApart(root) {
  const worker = new Worker(`const { parentPort, workerData } = require('worker_threads');
    require(workerData.support).serve(workerData.root).then((server) => parentPort.postMessage(server.address().port));`,
  { eval: true, workerData: { support: path.join(__dirname, 'support.js'), root } });
  return new Promise((resolve, reject) => {
    worker.once('error', reject);
    worker.once('message', (port) => resolve({ port, close: () => worker.terminate() }));
  });
}

function loadAverage() {
  return `a load average of ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
}

(async () => {
  const server = await serveApart(build);
  const origin = `http://127.0.0.1:${server.port}`;
  const browser = await launch();
  const browserVersion = (await browser.version()).replace(/^HeadlessChrome\//, '');
  try {
    if (phasesOnly) {
      await phases(browser, origin);
      return;
    }
    const { starts, shown } = await firstBoards(browser, origin, loads);
    const values = starts.map((value) => value.toFixed(1)).join(', ');
    const shownValues = shown.map((value) => value.toFixed(1)).join(', ');
    const onScreen = shown.length > 0 ? `median ${median(shown).toFixed(1)} ms of the ${shown.length} loads ` +
      `whose first paint it was (${shownValues})` : 'unknown, each load painted its notice first';
    console.log(`navigation to the first board drawn: median ${median(starts).toFixed(1)} ms of ${loads} fresh ` +
      `page loads (${values}), at ${loadAverage()}`);
    console.log(`navigation to the first board on screen (its first paint): ${onScreen}`);
    if (startOnly) return;
    // The tests' build: it can read a board's solution to fill it.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
    await open(page, `${origin}/test-site/index.html`);
    const drawn = await drawing(page);
    await context.close();
    if (!drawn.filled) throw new Error('the board was not filled');
    console.log(`full 8 x 8 board with highlight, drawn and shown: ${drawn.both.toFixed(3)} ms, of which ` +
      `${drawn.recording.toFixed(3)} ms recording in wasm (medians of 10 series of 100)`);
    writeFigures(build, 'speed', [
      '| what | time |', '|---|---|',
      `| navigation to the first board drawn, median of ${loads} fresh page loads (each in a browser context of its own) | ` +
        `${median(starts).toFixed(1)} ms (${values}) |`,
      `| navigation to that board's first paint on screen, median of the same loads | ` +
        (shown.length > 0 ? `${median(shown).toFixed(1)} ms (${shownValues}) |` : 'unknown |'),
      `| a full 8 x 8 board drawn and shown (every digit on yellow, every clue), median of 10 series of 100 | ` +
        `${drawn.both.toFixed(3)} ms, ${drawn.recording.toFixed(3)} ms of it recording in wasm |`,
      '', `Headless Chromium ${browserVersion}, no GPU, a viewport of 1000 x 700 at ratio 1, the served page (site/), ` +
        `at ${loadAverage()}.`]);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
