// The browser program's speed: the time from navigation to the first board drawn, median of
// fresh page loads of the page a visitor gets, and the time to draw a full 8 x 8 board on the
// canvas (scripts/web.sh, which runs this, measures the sizes).
// Usage: node tests/web/measure.js BUILD_DIR [start]
//   start: only the first board, as the web stage prints it; it fails only if the page does not start
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, open, writeFigures } = require('./support.js');

const build = path.resolve(process.argv[2] || 'build-web');
const startOnly = process.argv[3] === 'start';
if (process.argv[3] !== undefined && !startOnly) throw new Error('usage: measure.js BUILD_DIR [start]');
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
// drawn, in COUNT fresh browser contexts (nothing cached) of the served page.
async function firstBoards(browser, origin, count) {
  const starts = [];
  for (let i = 0; i < count; ++i) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
      await open(page, `${origin}/site/`);
      starts.push(await page.evaluate(() => window.__zlReady));
    } finally {
      await context.close();
    }
  }
  return starts;
}

function loadAverage() {
  return `a load average of ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`;
}

(async () => {
  const server = await serve(build);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const browserVersion = (await browser.version()).replace(/^HeadlessChrome\//, '');
  try {
    const starts = await firstBoards(browser, origin, loads);
    const values = starts.map((value) => value.toFixed(1)).join(', ');
    console.log(`navigation to the first board drawn: median ${median(starts).toFixed(1)} ms of ${loads} fresh ` +
      `page loads (${values}), at ${loadAverage()}`);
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
