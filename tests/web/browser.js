// The browser tests, in headless Chromium: the canvas surface's pixel tests (a GoogleTest
// program), then a play-through of the page as a player would, on a desktop screen and on a
// phone, and the self-contained file from the local disk. Screenshots go to BUILD/screenshots.
// Usage: node tests/web/browser.js BUILD_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const { serve, launch, launchFirefox, open, exposeProgram, writeFigures } = require('./support.js');

const build = path.resolve(process.argv[2] || 'build-web');
// The window's texts, colours, numbers and places, as CMake wrote them from session/Texts.h,
// view/Surface.h and session/WindowLayout.h.
const TEXTS_DIR = process.env.ZELLARO_TEXTS || path.join(build, 'texts');
const TEXTS = JSON.parse(fs.readFileSync(path.join(TEXTS_DIR, 'texts.json'), 'utf8'));
// The board's paint area in the desktop window.
const AREA = { width: TEXTS.PBox[2], height: TEXTS.PBox[3] };
// The colours a sharp board shows, and how a check names them when it finds another.
const BOARD_COLOURS = ['clWhite', 'clGray', 'clBlack', 'clNavy'];
const PALETTE = BOARD_COLOURS.map((name) => TEXTS[name].join(','));
const PALETTE_NAMED = BOARD_COLOURS.map((name) => name + ' ' + TEXTS[name].join(',')).join(', ') + ' of view/Surface.h';
// The spoken texts, by the patterns of session/Texts.h.
const fill = (format, values) => format.replace(/\{(\w+)\}/g, (all, name) => (name in values ? String(values[name]) : all));
const literal = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// A regular expression for a format: its text as it stands, each {name} the pattern `parts` gives.
const shaped = (format, parts) => literal(format).replace(/\\\{(\w+)\\\}/g, (all, name) => parts[name]);
const place = (x, y) => fill(TEXTS.PlaceFormat, { row: y, column: x });
const entryText = (e) => (e ? String(e) : TEXTS.EmptyEntry);
const reading = (format, key, at, entries) => fill(format, { [key]: at, entries: entries.map(entryText).join(', ') });
const ANY_PLACE = shaped(TEXTS.PlaceFormat, { row: '\\d', column: '\\d' });
const ANY_CAGE = '(?:' + shaped(TEXTS.CageFormat, { clue: '\\S+', cells: '\\d' }) + '|' +
  shaped(TEXTS.OneCellCageFormat, { clue: '\\S+' }) + ')';
const shots = path.join(build, 'screenshots');
// The play-throughs use the tests' build of the page, which can also tell the solution; the shipped
// one is checked for what only it must keep (offline, its notices, its policy, no such calls).
const TEST_PAGE_DIR = '/test-site/';
const TEST_PAGE = TEST_PAGE_DIR + 'index.html';
fs.mkdirSync(shots, { recursive: true });

let failures = 0;
// The engine the checks run in, named in what they report when it is not Chromium.
let engine = '';
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + engine + what);
  if (!ok) failures += 1;
}

// Page coordinates of a point of the board's paint area, in the drawing's pixels (with fractions).
function drawingPoint(page, x, y) {
  return page.evaluate((px, py) => {
    const box = document.getElementById('board').getBoundingClientRect();
    const cssPerPixel = __zl._zl_drawn(2) / devicePixelRatio;
    return { x: box.left + px * cssPerPixel, y: box.top + py * cssPerPixel };
  }, x, y);
}

// The middle of the drawing's pixel (lx, ly).
function boardPoint(page, lx, ly) {
  return drawingPoint(page, lx + 0.5, ly + 0.5);
}

// The board's geometry in the desktop window's paint area, as the program computes it (a call of
// the tests' build of the page).
const geometry = (page) => page.evaluate((a) => ({ n: __zl._zl_board_size(), cell: __zl._zl_board_geometry(a.width, a.height, 0),
  x0: __zl._zl_board_geometry(a.width, a.height, 1), y0: __zl._zl_board_geometry(a.width, a.height, 2) }), AREA);

// A point in cell (x, y) as the page shows it, below its middle, where no clue is: the program
// puts the cell's element for assistive technology over the square a click steps it in.
async function cellPoint(page, x, y) {
  return page.evaluate((a, b) => {
    const box = document.querySelector('#cells [data-x="' + a + '"][data-y="' + b + '"]').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height * 3 / 4 };
  }, x, y);
}

// Brings the selector to `size` with its arrow keys, as a player would; the page's own text is the
// window's, so it is never set behind its back.
async function showSize(page, size) {
  await page.focus('#size');
  for (let guard = 0; guard < 8; ++guard) {
    const shown = Number(await page.evaluate(() => document.getElementById('size').value));
    if (shown === size) return;
    await page.keyboard.press(shown < size ? 'ArrowUp' : 'ArrowDown');
  }
}

async function clickCell(page, x, y) {
  const p = await cellPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// A cell's entry as its name says it, which every form of the page has: 0 for an empty one.
const entry = (page, x, y) => page.evaluate((a, b) => {
  const said = document.querySelector('#cells [data-x="' + a + '"][data-y="' + b + '"]').getAttribute('aria-label');
  const value = said.split(', ')[2];
  return /^[1-8]$/.test(value) ? Number(value) : 0;
}, x, y);
const filled = async (page) => {
  const n = await page.evaluate(() => __zl._zl_board_size());
  let count = 0;
  for (let y = 1; y <= n; ++y) for (let x = 1; x <= n; ++x) count += await entry(page, x, y) ? 1 : 0;
  return count;
};
const solution = (page) => page.evaluate(() => {
  const rows = [];
  for (let y = 1; y <= __zl._zl_board_size(); ++y) {
    let row = '';
    for (let x = 1; x <= __zl._zl_board_size(); ++x) row += __zl._zl_solution(x, y);
    rows.push(row);
  }
  return rows.join('/');
});

// Counts canvas pixels of a colour inside a logical rectangle of the board (all of it by default).
function countColour(page, rgb, rect) {
  return page.evaluate((colour, r, whole) => {
    const canvas = document.getElementById('board');
    const ratio = canvas.width / whole.width;
    const area = r || { left: 0, top: 0, width: whole.width, height: whole.height };
    const left = Math.round(area.left * ratio);
    const top = Math.round(area.top * ratio);
    const width = Math.round((area.left + area.width) * ratio) - left;
    const height = Math.round((area.top + area.height) * ratio) - top;
    const data = canvas.getContext('2d').getImageData(left, top, width, height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2]) count += 1;
    }
    return count;
  }, rgb, rect, AREA);
}

function cellRect(g, x, y) {
  return { left: g.x0 + (x - 1) * g.cell + 2, top: g.y0 + (y - 1) * g.cell + 2, width: g.cell - 3, height: g.cell - 3 };
}

// Dark pixels in the middle of a cell, where its digit goes and no clue reaches.
async function digitInk(page, x, y) {
  return page.evaluate((a, b) => {
    // The cell where the program put its element, in the canvas's pixels.
    const canvas = document.getElementById('board');
    const box = canvas.getBoundingClientRect();
    const cell = document.querySelector('#cells [data-x="' + a + '"][data-y="' + b + '"]').getBoundingClientRect();
    const scale = canvas.width / box.width;
    const side = cell.width * scale;
    const r = { left: (cell.left - box.left) * scale + side / 4, top: (cell.top - box.top) * scale + side / 3,
      width: side / 2, height: side / 2 };
    const data = canvas.getContext('2d').getImageData(Math.round(r.left), Math.round(r.top),
      Math.round(r.width), Math.round(r.height)).data;
    let dark = 0;
    for (let i = 0; i < data.length; i += 4) dark += data[i] + data[i + 1] + data[i + 2] < 200 ? 1 : 0;
    return dark;
  }, x, y);
}

// Every dialog the page opens is counted, so a second congratulation cannot go unseen.
// Every cell solved by its element's clicks but (1, 1), which one more step finishes.
async function oneStepFromSolved(page) {
  await page.evaluate(() => {
    for (let y = 1; y <= __zl._zl_board_size(); ++y) {
      for (let x = 1; x <= __zl._zl_board_size(); ++x) {
        if (x === 1 && y === 1) continue;
        while (__zl._zl_entry(x, y) !== __zl._zl_solution(x, y)) document.querySelector('#cells [data-x="' + x + '"][data-y="' + y + '"]').click();
      }
    }
    while (__zl._zl_entry(1, 1) !== __zl._zl_solution(1, 1) - 1) document.querySelector('#cells [data-x="1"][data-y="1"]').click();
  });
}

async function countDialogs(page) {
  await page.evaluateOnNewDocument(() => {
    window.zellaroDialogs = 0;
    const show = HTMLDialogElement.prototype.showModal;
    HTMLDialogElement.prototype.showModal = function () {
      window.zellaroDialogs += 1;
      return show.call(this);
    };
  });
}

// Script errors and console errors (a refused load among them); the page must have none.
function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return errors;
}

// Requests that leave the page's own origin; the program must make none.
function watchRequests(page, allowed) {
  const foreign = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!allowed.some((prefix) => url.startsWith(prefix))) foreign.push(url);
  });
  return foreign;
}

async function surfaceTests(browser, origin) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(origin + '/tests/web/surface.html');
  await page.waitForFunction(() => window.zellaroTestExit !== undefined, { timeout: 60000 });
  const status = await page.evaluate(() => window.zellaroTestExit);
  for (const line of lines) {
    if (status !== 0 || /^\[  (PASSED|SKIPPED|FAILED) /.test(line)) console.log(line);
  }
  check(status === 0, 'canvas surface tests in Chromium');
  await page.close();
}

// The play-through on a desktop screen; in Firefox without the steps that need Chromium's own
// protocol (an input method's composition, two mouse buttons at once, the clipboard).
async function desktop(browser, origin, chromium = true) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  await countDialogs(page);
  // The page's own files, and its favicon, which is a data: address.
  const foreign = watchRequests(page, [origin + TEST_PAGE_DIR, 'data:']);
  const errors = watchErrors(page);
  await open(page, origin + TEST_PAGE);
  await page.screenshot({ path: path.join(shots, 'desktop-start.png') });

  check(await page.evaluate((title) => document.documentElement.lang === 'de' && document.title === title, TEXTS.Title),
    'page in German, titled ' + TEXTS.Title);
  const labels = await page.evaluate(() => ['size-label', 'new-game', 'hint', 'highlight-label']
    .map((id) => document.getElementById(id).textContent.trim()));
  check(labels.join('|') === [TEXTS.SizeLabel, TEXTS.NewGameButton, TEXTS.HintButton, TEXTS.HighlightBox].join('|'),
    'labels: ' + labels.join(', '));
  check(await page.evaluate(() => document.getElementById('memo').value.split('\n').length === 20),
    'the rules text has its 20 lines');
  check(await page.evaluate(() => {
    const size = document.getElementById('size');
    return size.value === '6' && __zl._zl_board_size() === 6 && size.getAttribute('aria-valuemin') === '3' &&
      size.getAttribute('aria-valuemax') === '8';
  }), 'a 6 x 6 board at start, the selector at 6 of 3 to 8');
  check(await page.evaluate(() => document.activeElement.id === 'highlight'), 'the focus starts on the check box');

  check(await digitInk(page, 2, 3) === 0, 'cell (2, 3) starts empty');
  await clickCell(page, 2, 3);
  check(await entry(page, 2, 3) === 1 && await digitInk(page, 2, 3) > 20, 'a click shows "1" in cell (2, 3)');

  // Enter on a focused button deals a new game rather than pressing the button.
  const before = await solution(page);
  await page.focus('#hint');
  await page.keyboard.press('Enter');
  check(await entry(page, 2, 3) === 0 && await solution(page) !== before && await digitInk(page, 2, 3) === 0,
    'Enter on "Hilfe geben" deals a new board');
  const dealt = await solution(page);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Escape');
  check(await solution(page) === dealt, 'Shift+Enter and Esc leave the board');

  await page.click('#size-up');
  check(await page.evaluate(() => document.getElementById('size').value === '7' && __zl._zl_board_size() === 7),
    'the arrow gives a 7 x 7 board');
  await page.focus('#size');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowDown');
  const atThree = await solution(page);
  await page.keyboard.press('ArrowDown');
  check(await page.evaluate(() => document.getElementById('size').value === '3' && __zl._zl_board_size() === 3) &&
    await solution(page) === atThree, 'Down stops at 3 and deals nothing more');
  await page.keyboard.type('5');
  check(await page.evaluate(() => document.getElementById('size').value === '3'), 'typed digits are refused');
  // Text an input method composes cannot be refused before it lands; it is taken out again (left
  // in, "5😀7" would deal a 3 x 3 board).
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  if (chromium) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: '\u{1F600}', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '\u{1F600}7' });
    await cdp.detach();
  }
  const composed = await page.evaluate(() => document.getElementById('size').value);
  await page.keyboard.press('Enter');
  check(composed === '5' && await page.evaluate(() => __zl._zl_board_size()) === 5,
    'composed text is taken out of the field (' + JSON.stringify(composed) + ')');
  if (chromium) {
    // While a composition is open the field's text is still its own: the arrow steps from it,
    // and a composition cancelled over the whole text leaves that text.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: '\u{1F600}', selectionStart: 2, selectionEnd: 2 });
    await page.click('#size-up');
    const stepped = await page.evaluate(() => [document.getElementById('size').value, __zl._zl_board_size()]);
    await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    await page.focus('#size');
    await page.evaluate(() => document.getElementById('size').select());
    await cdp.send('Input.imeSetComposition', { text: '7', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    await cdp.detach();
    await page.evaluate(() => document.getElementById('size').blur());
    await page.focus('#size');
    const cancelled = await page.evaluate(() => document.getElementById('size').value);
    await page.keyboard.press('Enter');
    check(stepped[0] === '6' && stepped[1] === 6 && cancelled === '6' && await page.evaluate(() => __zl._zl_board_size()) === 6,
      'an open composition neither steps nor deals, and cancelled over the text leaves it (' + stepped.join(' x ') +
      ', then ' + JSON.stringify(cancelled) + ')');
    await page.keyboard.press('ArrowDown');
  }
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  // Only the arrows and Up and Down step it.
  const paged = await solution(page);
  await page.keyboard.press('PageUp');
  await page.keyboard.press('PageDown');
  const sizeBox = await (await page.$('#size')).boundingBox();
  await page.mouse.move(sizeBox.x + 5, sizeBox.y + 5);
  await page.mouse.wheel({ deltaY: -100 });
  await page.mouse.wheel({ deltaY: 100 });
  check(await page.evaluate(() => document.getElementById('size').value === '3') && await solution(page) === paged,
    'PageUp, PageDown and the wheel leave the selector and the board');
  // Modifiers, as on the desktop: Ctrl and Shift keep the arrows, Alt and Meta do not; a modified
  // Enter deals nothing and presses no focused button.
  const withKey = async (modifier, key) => {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
    return page.evaluate(() => [document.getElementById('size').value, __zl._zl_board_size()].join(' '));
  };
  await page.focus('#size');
  const ctrlUp = await withKey('Control', 'ArrowUp');
  const shiftUp = await withKey('Shift', 'ArrowUp');
  const ctrlDown = await withKey('Control', 'ArrowDown');
  const altUp = await withKey('Alt', 'ArrowUp');
  const metaUp = await withKey('Meta', 'ArrowUp');
  check(ctrlUp === '4 4' && shiftUp === '5 5' && ctrlDown === '4 4' && altUp === '4 4' && metaUp === '4 4',
    'Ctrl and Shift step the size, Alt and Meta do not (' + [ctrlUp, shiftUp, ctrlDown, altUp, metaUp].join(', ') + ')');
  const unmodified = await solution(page);
  const emptyCells = await filled(page);
  for (const modifier of ['Control', 'Shift', 'Alt']) {
    await page.focus('#hint');
    await withKey(modifier, 'Enter');
    await page.focus('#new-game');
    await withKey(modifier, 'Enter');
  }
  check(await solution(page) === unmodified && await filled(page) === emptyCells,
    'a modified Enter on "' + TEXTS.HintButton + '" or "' + TEXTS.NewGameButton + '" does nothing');
  await page.focus('#size');
  await page.keyboard.press('ArrowDown');

  // The rules take typing, but no line break: Enter deals, and pasted lines come in on one line.
  const rulesBefore = await page.evaluate(() => document.getElementById('memo').value);
  // A 3 x 3 board may be dealt with the same solution again; a digit of the player's shows the deal.
  await clickCell(page, 1, 1);
  const pasteText = 'eins\r\nzwei\ndrei\u2028vier ';
  if (chromium) {
    await page.browserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.evaluate((text) => navigator.clipboard.writeText(text), pasteText);
  }
  await page.evaluate(() => {
    const memo = document.getElementById('memo');
    memo.focus();
    memo.setSelectionRange(0, 0);
  });
  if (chromium) {
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
  } else {
    // What Firefox's paste event carries, given to the page as Firefox hands it.
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      const memo = document.getElementById('memo');
      memo.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
      memo.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertFromPaste', dataTransfer: data,
        bubbles: true, cancelable: true }));
    }, pasteText);
  }
  await page.keyboard.type('x');
  const rulesMarked = await entry(page, 1, 1) === 1;
  await page.keyboard.press('Enter');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Shift');
  const rulesAfter = await page.evaluate(() => document.getElementById('memo').value);
  check(rulesAfter === 'eins zwei drei vier x' + rulesBefore && rulesMarked && await entry(page, 1, 1) === 0,
    'the rules take a paste on one line and typing, and Enter there deals (' + JSON.stringify(rulesAfter.slice(0, 30)) + ')');

  // A second button pressed while the first is held is a press too, as on the desktop.
  if (chromium) {
    const chord = await cellPoint(page, 3, 3);
    const chordBefore = await entry(page, 3, 3);
    const mouse = await page.target().createCDPSession();
    const send = (type, button, buttons) =>
      mouse.send('Input.dispatchMouseEvent', { type, x: chord.x, y: chord.y, button, buttons, clickCount: 1 });
    await send('mouseMoved', 'none', 0);
    await send('mousePressed', 'left', 1);
    await send('mousePressed', 'right', 3);
    await send('mouseReleased', 'right', 1);
    await send('mouseReleased', 'left', 0);
    await mouse.detach();
    check(await entry(page, 3, 3) === (chordBefore + 2) % 4, 'two buttons pressed together step the cell twice');
  }
  // Empty again, so that no other digit can take a yellow box below.
  for (let i = 0; i < 4 && await entry(page, 3, 3) !== 0; ++i) await clickCell(page, 3, 3);

  // One correct and one wrong digit; the yellow box goes behind the correct one only.
  const want = await page.evaluate(() => [__zl._zl_solution(1, 1), __zl._zl_solution(2, 1)]);
  for (let i = 0; i < want[0]; ++i) await clickCell(page, 1, 1);
  for (let i = 0; i < want[1] % 3 + 1; ++i) await clickCell(page, 2, 1);
  check(await entry(page, 1, 1) === want[0] && await entry(page, 2, 1) !== want[1], 'one correct and one wrong digit');
  const yellow = TEXTS.clYellow;
  check(await countColour(page, yellow) === 0, 'no yellow before "korrekte Einträge"');
  await page.click('#highlight-label');
  const g3 = await geometry(page);
  const allYellow = await countColour(page, yellow);
  const correctYellow = await countColour(page, yellow, cellRect(g3, 1, 1));
  check(allYellow > 200 && allYellow === correctYellow, 'yellow only under the correct digit (' + allYellow + ' pixels)');
  await page.screenshot({ path: path.join(shots, 'desktop-highlight.png') });

  // Hints down to the last cell, then clicks on it: exactly one congratulation.
  const open3 = () => page.evaluate(() => {
    const cells = [];
    for (let x = 1; x <= 3; ++x) for (let y = 1; y <= 3; ++y) if (__zl._zl_entry(x, y) !== __zl._zl_solution(x, y)) cells.push([x, y]);
    return cells;
  });
  for (let guard = 0; (await open3()).length > 1 && guard < 20; ++guard) await page.click('#hint');
  const last = await open3();
  check(last.length === 1, 'hints fill all but one cell');
  for (let guard = 0; (await open3()).length === 1 && guard < 4; ++guard) await clickCell(page, last[0][0], last[0][1]);
  await page.waitForFunction(() => document.getElementById('congratulation').open, { timeout: 5000 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const dialog = await page.evaluate(() => ({ count: window.zellaroDialogs,
    text: document.getElementById('congratulation-text').textContent }));
  check(dialog.count === 1 && dialog.text === TEXTS.Congratulation,
    'exactly one congratulation: ' + dialog.text);
  await page.screenshot({ path: path.join(shots, 'desktop-congratulation.png') });
  const finished = await solution(page);
  await page.click('#congratulation-ok');
  check(await page.evaluate(() => !document.getElementById('congratulation').open) &&
    (await open3()).length === 0 && await solution(page) === finished, 'OK leaves the finished board');
  check(await page.evaluate(() => window.zellaroDialogs) === 1, 'closing it opens no other');

  // Holding an arrow steps at once, again after the repeat's delay, then at its interval; a busy
  // machine can only make the timers late, so a short hold steps exactly once and a long one more
  // than twice.
  const hold = async (ms) => {
    const box = await (await page.$('#size-up')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await new Promise((resolve) => setTimeout(resolve, ms));
    await page.mouse.up();
    return page.evaluate(() => Number(document.getElementById('size').value));
  };
  check(await hold(TEXTS.SpinRepeatDelayMs * 5 / 8) === 4, 'a short hold on the arrow steps once');
  const held = await hold(TEXTS.SpinRepeatDelayMs + 3.5 * TEXTS.SpinRepeatIntervalMs);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(held >= 6 && await page.evaluate(() => Number(document.getElementById('size').value)) === held &&
    await page.evaluate(() => __zl._zl_board_size()) === held, 'a long hold repeats, and releasing stops it (' + held + ')');
  // Tab ends the hold, wherever the focus was: the arrow's first step stays the only one.
  await showSize(page, 3);
  await page.focus('#highlight');
  const upArrow = await (await page.$('#size-up')).boundingBox();
  await page.mouse.move(upArrow.x + upArrow.width / 2, upArrow.y + upArrow.height / 2);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 150));
  await page.keyboard.press('Tab');
  await new Promise((resolve) => setTimeout(resolve, 700));
  await page.mouse.up();
  const afterTab = await page.evaluate(() => [Number(document.getElementById('size').value), __zl._zl_board_size()]);
  check(afterTab[0] === 4 && afterTab[1] === 4, 'Tab ends the held arrow\'s repeat (' + afterTab.join(', ') + ')');
  if (chromium) {
    // Chords on the arrow: letting the left button go ends the hold while the right stays down,
    // and a left press while the right is held starts one.
    await showSize(page, 3);
    const arrow = await (await page.$('#size-up')).boundingBox();
    const mouse = await page.target().createCDPSession();
    const send = (type, button, buttons) => mouse.send('Input.dispatchMouseEvent',
      { type, x: arrow.x + arrow.width / 2, y: arrow.y + arrow.height / 2, button, buttons, clickCount: 1 });
    const value = () => page.evaluate(() => Number(document.getElementById('size').value));
    await send('mouseMoved', 'none', 0);
    await send('mousePressed', 'left', 1);
    await send('mousePressed', 'right', 3);
    await send('mouseReleased', 'left', 2);
    await new Promise((resolve) => setTimeout(resolve, 700));
    const leftGone = await value();
    await send('mouseReleased', 'right', 0);
    await showSize(page, 3);
    await send('mousePressed', 'right', 2);
    await send('mousePressed', 'left', 3);
    await new Promise((resolve) => setTimeout(resolve, 700));
    const rightFirst = await value();
    await send('mouseReleased', 'left', 2);
    await send('mouseReleased', 'right', 0);
    await mouse.detach();
    check(leftGone === 4 && rightFirst >= 6, 'the left button alone holds the arrow, whatever the right does (' +
      leftGone + ', ' + rightFirst + ')');
  }
  // Off the arrow the repeat pauses, back on it it goes on; another tab in front ends it.
  await showSize(page, 3);
  const upBox = await (await page.$('#size-up')).boundingBox();
  const sizeNow = () => page.evaluate(() => Number(document.getElementById('size').value));
  await page.mouse.move(upBox.x + upBox.width / 2, upBox.y + upBox.height / 2);
  await page.mouse.down();
  await page.mouse.move(upBox.x - 40, upBox.y + upBox.height / 2);
  const offAt = await sizeNow();
  await new Promise((resolve) => setTimeout(resolve, 700));
  const paused = await sizeNow();
  await page.mouse.move(upBox.x + upBox.width / 2, upBox.y + upBox.height / 2);
  await page.waitForFunction((off) => Number(document.getElementById('size').value) > off, { timeout: 5000 }, paused);
  const other = await page.browser().newPage();
  await other.bringToFront();
  await new Promise((resolve) => setTimeout(resolve, 150));
  const hidden = await page.evaluate(() => document.hidden || !document.hasFocus());
  const left = await sizeNow();
  await new Promise((resolve) => setTimeout(resolve, 600));
  const later = await sizeNow();
  await other.close();
  await page.bringToFront();
  await page.mouse.up();
  check(paused === offAt && paused < 8, 'off the arrow the repeat pauses (' + offAt + ', ' + paused + ')');
  check(hidden && later === left, 'another tab in front ends the repeat (' + left + ' then ' + later + ')');
  // Delete may empty the field; a new game then reads it as 3, and a step up from it gives 4.
  await page.focus('#size');
  await page.keyboard.press('End');
  await page.keyboard.press('Backspace');
  const emptied = await page.evaluate(() => document.getElementById('size').value);
  await page.click('#new-game');
  const fromEmpty = await page.evaluate(() => __zl._zl_board_size());
  await page.focus('#size');
  await page.keyboard.press('ArrowUp');
  check(emptied === '' && fromEmpty === 3 &&
    await page.evaluate(() => document.getElementById('size').value === '4' && __zl._zl_board_size() === 4),
    'an emptied selector deals 3 x 3, and Up from it 4 x 4');
  check(foreign.length === 0, 'no request beyond the site: ' + foreign.join(' '));
  check(errors.length === 0, 'no script or console error: ' + errors.join(' | '));
  await page.close();
}

// The touch layouts as a test sees them: the board, a cell of it, every control that is no 44 x 44
// target, every text under 14 px and how far the page scrolls.
const measure = (page) => page.evaluate(() => {
  const box = (id) => document.getElementById(id).getBoundingClientRect();
  const board = box('board-box');
  const cell = document.querySelector('#cells [role="gridcell"]').getBoundingClientRect();
  const targets = ['size-down', 'size-up', 'size', 'new-game', 'hint', 'highlight-label', 'rules-summary']
    .map((id) => [id, box(id)]).filter(([, r]) => r.width < 44 || r.height < 44).map(([id, r]) => id + ' ' + r.width + 'x' + r.height);
  const small = [];
  for (const element of document.querySelectorAll('#panel *, #congratulation *')) {
    const hasText = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (hasText && parseFloat(getComputedStyle(element).fontSize) < 14) small.push(element.id || element.tagName);
  }
  return { board: [board.left, board.top, board.right, board.bottom], cell: cell.width,
    width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
    scrollHeight: document.documentElement.scrollHeight, targets, small, panel: box('panel').toJSON(),
    layout: document.documentElement.dataset.layout, rules: box('rules-summary').bottom, newGame: box('new-game').toJSON(),
    window: box('window').toJSON() };
});
// The touch layouts' figures, for docs/figures.md.
const layoutRows = ['| screen | by | layout | board | cell of 8 x 8 | "' + TEXTS.NewGameButton + '" | scrolls |', '|---|---|---|---|---|---|---|'];
const layoutRow = (name, by, m) => layoutRows.push('| ' + name + ' | ' + by + ' | ' + m.layout + ' | ' +
  Math.round(m.board[2] - m.board[0]) + ' x ' + Math.round(m.board[3] - m.board[1]) + ' | ' + m.cell.toFixed(1) + ' px | ' +
  Math.round(m.newGame.width) + ' x ' + Math.round(m.newGame.height) + ' | ' +
  (m.scrollHeight > m.height || m.scrollWidth > m.width ? 'yes, to ' + m.scrollWidth + ' x ' + m.scrollHeight : 'no') + ' |');
const eight = async (page) => {
  await showSize(page, 8);
  await page.click('#new-game');
};

// A phone gets a layout of its own: the board across the width in portrait (margins of at most
// 8 px, whole in the first screen), across the height in landscape with the controls beside it
// and nothing to scroll; cells of 8 x 8 of at least 44 px at 360 wide, 38 at 320 and 40 in
// landscape; every control a touch target of 44 x 44; the page's text at 14 px or more; a tap
// steps once, a double tap does not zoom, turning the phone keeps the game.
async function phone(browser, origin) {
  for (const [width, height, least] of [[390, 844, 44], [360, 780, 44], [320, 568, 38]]) {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await open(page, origin + TEST_PAGE);
    await eight(page);
    const m = await measure(page);
    layoutRow('phone ' + width + ' x ' + height, 'touch', m);
    const margin = Math.max(m.board[0], width - m.board[2]);
    check(margin <= 8 && m.board[3] <= height && m.cell >= least && m.panel.top >= m.board[3],
      width + ' x ' + height + ': the board spans the width (margin ' + margin + ') whole in the first screen, cells of ' +
      m.cell.toFixed(1) + ' px at 8 x 8, the controls below');
    check(m.targets.length === 0, width + ' x ' + height + ': every control is a 44 x 44 target ' + m.targets.join(', '));
    check(m.small.length === 0 && m.scrollWidth <= width, width + ' x ' + height + ': text of 14 px or more, nothing wider than the screen ' + m.small.join(', '));
    if (width === 390) {
      await page.click('#new-game');
      const p = await cellPoint(page, 4, 4);
      const scrolled = await page.evaluate(() => scrollY);
      await page.touchscreen.tap(p.x, p.y);
      await new Promise((resolve) => setTimeout(resolve, 400));
      check(await entry(page, 4, 4) === 1 && await page.evaluate(() => scrollY) === scrolled, 'a tap steps the cell once and scrolls nothing');
      await page.touchscreen.tap(p.x, p.y);
      await page.touchscreen.tap(p.x, p.y);
      await new Promise((resolve) => setTimeout(resolve, 400));
      check(await entry(page, 4, 4) === 3 && await page.evaluate(() => visualViewport.scale === 1),
        'a double tap steps twice and does not zoom');
      await page.screenshot({ path: path.join(build, 'web-phone.png') });
      // Turning the phone lays the page out anew and keeps the game.
      const before = await solution(page);
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await new Promise((resolve) => setTimeout(resolve, 300));
      const turned = await measure(page);
      check(await solution(page) === before && await entry(page, 4, 4) === 3 && turned.board[3] <= 390 &&
        turned.panel.left >= turned.board[2], 'turned to landscape, the same game beside its controls');
      await page.screenshot({ path: path.join(build, 'web-phone-landscape.png') });
    }
    await page.close();
  }
  const wide = await browser.newPage();
  await wide.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await open(wide, origin + TEST_PAGE);
  await eight(wide);
  await wide.click('#rules-summary');
  const l = await measure(wide);
  layoutRow('phone 844 x 390, the rules open', 'touch', l);
  check(l.board[3] - l.board[1] >= 390 - 16 && l.panel.left >= l.board[2] && l.scrollHeight <= 390 &&
    l.scrollWidth <= 844 && l.cell >= 40 && l.targets.length === 0,
    'landscape: the board takes the height, the controls beside it, nothing scrolls, cells of ' + l.cell.toFixed(1) + ' px at 8 x 8');
  await wide.close();
}

// A tablet played by finger gets the touch layouts even where the window would fit: in portrait the
// board, every control and the rules' summary in the first screen, in landscape the board as tall
// as the screen with the controls beside it; nothing scrolls, every control is a 44 x 44 target
// with text of 14 px or more, and no button is wider than the controls' column. The same screens
// under a mouse keep the desktop window where it fits, until the first touch, whose tap still lands.
const tablets = [[768, 1024], [1024, 768], [820, 1180], [1180, 820], [800, 1280]];
async function tablet(browser, origin) {
  const tabletAgent = 'Mozilla/5.0 (Linux; Android 14; Tablet)';
  for (const [width, height] of tablets) {
    const name = width + ' x ' + height;
    const page = await browser.newPage();
    await page.emulate({ viewport: { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, userAgent: tabletAgent });
    await open(page, origin + TEST_PAGE);
    await eight(page);
    const m = await measure(page);
    layoutRow('tablet ' + name, 'touch', m);
    const portrait = height > width;
    check(m.layout === (portrait ? 'portrait' : 'landscape'), name + ' by touch: the ' + (portrait ? 'portrait' : 'landscape') +
      ' touch layout (' + m.layout + ')');
    check(m.scrollHeight <= height && m.scrollWidth <= width && m.rules <= height && m.board[3] <= height,
      name + ' by touch: board, controls and the rules in the first screen, nothing to scroll (' + m.scrollWidth + ' x ' +
      m.scrollHeight + ', rules end at ' + m.rules + ')');
    check(m.targets.length === 0 && m.small.length === 0, name + ' by touch: every control a 44 x 44 target with text of 14 px or more ' +
      m.targets.concat(m.small).join(', '));
    check(m.newGame.width <= 400 && m.panel.width <= 400, name + ' by touch: buttons of ' + m.newGame.width + ' px, not bars');
    if (portrait) {
      check(m.panel.top >= m.board[3] && m.board[2] - m.board[0] >= width - 2 * 8 - 80,
        name + ' by touch: the board nearly across the width (' + (m.board[2] - m.board[0]) + ' px), the controls below');
    } else {
      check(m.board[3] - m.board[1] >= height - 2 * 8 && m.panel.left >= m.board[2],
        name + ' by touch: the board as tall as the screen (' + (m.board[3] - m.board[1]) + ' px), the controls beside it');
    }
    if (width === 1180) await page.screenshot({ path: path.join(build, 'web-tablet-landscape.png') });
    await page.close();

    const mouse = await browser.newPage();
    await mouse.emulate({ viewport: { width, height, deviceScaleFactor: 2, isMobile: false, hasTouch: false }, userAgent: '' });
    await open(mouse, origin + TEST_PAGE);
    await eight(mouse);
    const w = await measure(mouse);
    layoutRow('tablet ' + name, 'mouse', w);
    if (width >= TEXTS.ClientWidth && height >= TEXTS.ClientHeight) {
      check(w.layout === 'desktop' && w.window.width === TEXTS.ClientWidth && w.window.height === TEXTS.ClientHeight &&
        w.newGame.width === TEXTS.Button2[2] && w.newGame.height === TEXTS.Button2[3], name + ' by mouse: the desktop window (' +
        w.layout + ', ' + w.window.width + ' x ' + w.window.height + ', "' + TEXTS.NewGameButton + '" ' + w.newGame.width +
        ' x ' + w.newGame.height + '; ClientWidth x ClientHeight and Button2 of session/WindowLayout.h: ' +
        TEXTS.ClientWidth + ' x ' + TEXTS.ClientHeight + ', ' + TEXTS.Button2[2] + ' x ' + TEXTS.Button2[3] + ')');
    } else {
      check(w.layout === 'portrait' && w.scrollHeight <= height, name + ' by mouse: the window does not fit, the portrait layout (' + w.layout + ')');
    }
    if (width === 1024) {
      // A tap on "Hilfe geben" in the desktop window gives the hint, then the touch layout.
      const hint = await mouse.evaluate(() => {
        const r = document.getElementById('hint').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      const before = await filled(mouse);
      await mouse.touchscreen.tap(hint.x, hint.y);
      await new Promise((resolve) => setTimeout(resolve, 700));
      const t = await measure(mouse);
      check(await filled(mouse) === before + 1 && t.layout === 'landscape' && t.targets.length === 0,
        'a touch on the desktop window does what it aims at, then brings the touch layout (' + t.layout + ')');
    }
    await mouse.close();
  }
}

// Scan lines through the lower part of each cell row and column cross every grid line, wall and
// the frame but no text: at a fractional ratio each of their pixels must still be a board colour.
async function fractional(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1.5 });
  await open(page, origin + TEST_PAGE);
  const g = await geometry(page);
  const blurred = await page.evaluate((geo, whole, palette) => {
    const canvas = document.getElementById('board');
    const ratio = canvas.width / whole.width;
    const context = canvas.getContext('2d');
    let count = 0;
    const scan = (x, y, w, h) => {
      const data = context.getImageData(x, y, w, h).data;
      for (let i = 0; i < data.length; i += 4) {
        if (!palette.includes(data[i] + ',' + data[i + 1] + ',' + data[i + 2])) count += 1;
      }
    };
    for (let k = 1; k <= geo.n; ++k) {
      const along = Math.round((geo.x0 + (k - 1) * geo.cell + geo.cell * 0.8) * ratio);
      scan(0, Math.round((geo.y0 + (k - 1) * geo.cell + geo.cell * 0.8) * ratio), canvas.width, 1);
      scan(along, 0, 1, canvas.height);
    }
    return { count, width: canvas.width };
  }, g, AREA, PALETTE);
  check(blurred.width === Math.round(AREA.width * 1.5) && blurred.count === 0,
    'sharp walls and lines at ratio 1.5: a canvas ' + blurred.width + ' wide, ' + blurred.count +
    ' pixels in none of the board\'s colours, ' + PALETTE_NAMED);
  await page.screenshot({ path: path.join(shots, 'desktop-ratio-1.5.png') });
  await page.close();
}

// The board as the screen shows it, not only as the canvas holds it: at every ratio the
// composited screenshot crosses each grid line, wall and the frame with board colours only. A
// canvas whose backing store is not exactly its device-pixel box is resampled, and its lines
// come out blended.
async function sharpOnScreen(browser, origin, chromium = true) {
  const reader = await browser.newPage();
  await reader.goto('about:blank');
  const every = [1, 1.25, 1.5, 1.75, 2, 2.625, 3];
  const layouts = [{ name: 'desktop', width: 1000, height: 700, mobile: false, ratios: every },
    { name: 'phone', width: 390, height: 844, mobile: true, ratios: every }];
  // Tablets by touch at their usual ratio, where the browser emulates touch.
  if (chromium) {
    for (const [width, height] of tablets) layouts.push({ name: 'tablet ' + width + ' x ' + height, width, height, mobile: true, ratios: [2] });
  }
  for (const layout of layouts) {
    for (const ratio of layout.ratios) {
      const page = await browser.newPage();
      if (chromium) {
        await page.emulate({ viewport: { width: layout.width, height: layout.height, deviceScaleFactor: ratio,
          isMobile: layout.mobile, hasTouch: layout.mobile }, userAgent: layout.mobile ? 'Mozilla/5.0 (Linux; Android 14) Mobile' : '' });
      } else {
        await page.setViewport({ width: layout.width, height: layout.height, deviceScaleFactor: ratio });
      }
      await open(page, origin + TEST_PAGE);
      await new Promise((resolve) => setTimeout(resolve, 200));
      // The canvas, and the part of it the page shows (on a phone only the board itself).
      const where = await page.evaluate(() => {
        const canvas = document.getElementById('board');
        const box = canvas.getBoundingClientRect();
        const shown = document.getElementById('board-box').getBoundingClientRect();
        const area = { width: __zl._zl_drawn(0), height: __zl._zl_drawn(1) };
        const geo = { n: __zl._zl_board_size(), cell: __zl._zl_board_geometry(area.width, area.height, 0),
          x0: __zl._zl_board_geometry(area.width, area.height, 1), y0: __zl._zl_board_geometry(area.width, area.height, 2) };
        return { left: box.left, top: box.top, width: canvas.width, height: canvas.height, geo,
          scale: __zl._zl_drawn(2), shown: [shown.left, shown.top, shown.right, shown.bottom] };
      });
      const shot = await page.screenshot({ encoding: 'base64', captureBeyondViewport: false });
      await page.close();
      const found = await reader.evaluate(async (png, at, dpr, palette) => {
        const geo = at.geo;
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const x0 = Math.round(at.left * dpr);
        const y0 = Math.round(at.top * dpr);
        const [clipLeft, clipTop, clipRight, clipBottom] = at.shown.map((v) => Math.round(v * dpr));
        const scale = at.scale;
        let blended = 0;
        const where = [];
        const scan = (x, y, w, h) => {
          // Only what the page shows of the canvas.
          const left = Math.max(x0 + x, clipLeft);
          const top = Math.max(y0 + y, clipTop);
          w = Math.min(x0 + x + w, clipRight) - left;
          h = Math.min(y0 + y + h, clipBottom) - top;
          if (w <= 0 || h <= 0) return;
          x = left - x0;
          y = top - y0;
          const data = context.getImageData(left, top, w, h).data;
          for (let i = 0; i < data.length; i += 4) {
            if (!palette.includes(data[i] + ',' + data[i + 1] + ',' + data[i + 2])) {
              blended += 1;
              if (where.length < 8) where.push((w > 1 ? x + i / 4 : x) + ':' + (h > 1 ? y + i / 4 : y) + '=' + data[i] + ',' + data[i + 1] + ',' + data[i + 2]);
            }
          }
        };
        for (let k = 1; k <= geo.n; ++k) {
          scan(0, Math.round((geo.y0 + (k - 1) * geo.cell + geo.cell * 0.8) * scale), at.width, 1);
          scan(Math.round((geo.x0 + (k - 1) * geo.cell + geo.cell * 0.8) * scale), 0, 1, at.height);
        }
        return { blended, where: where.join(' ') };
      }, shot, where, ratio, PALETTE);
      check(found.blended === 0, layout.name + ' at ratio ' + ratio + ': the screen shows the board in its colours only, ' +
        PALETTE_NAMED + ' (' + found.blended + ' pixels of another colour, blended or not' +
        (found.where ? ': x:y=rgb ' + found.where : '') + ')');
    }
  }
  await reader.close();
}

// Nodes of Chromium's accessibility tree with the given role, depth first.
function nodesOf(node, role, found = []) {
  if (!node) return found;
  if (node.role === role) found.push(node);
  for (const child of node.children || []) nodesOf(child, role, found);
  return found;
}

// Installable and offline: the manifest as a store lists it, icons of the sizes it names,
// nothing Chromium holds against installing, and a reload without network that still plays.
async function installable(browser, origin) {
  const site = path.join(build, 'site');
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const wanted = { name: 'Zellaro', lang: 'de', display: 'standalone', orientation: 'any', start_url: './',
    scope: './', id: './' };
  const wrong = Object.keys(wanted).filter((key) => manifest[key] !== wanted[key]);
  check(wrong.length === 0 && manifest.short_name && /[äöüß]|Rätsel/.test(manifest.description) &&
    manifest.background_color && manifest.theme_color &&
    ['games', 'puzzle'].every((c) => manifest.categories.includes(c)), 'the manifest names the game in German (' + wrong.join() + ')');
  const pngSize = (file) => {
    const bytes = fs.readFileSync(path.join(site, file));
    return bytes.readUInt32BE(16) + 'x' + bytes.readUInt32BE(20);
  };
  const icons = manifest.icons.map((icon) => icon.src + ' ' + icon.sizes + ' ' + pngSize(icon.src) + ' ' + icon.purpose);
  check(manifest.icons.every((icon) => pngSize(icon.src) === icon.sizes) &&
    ['144x144 any', '192x192 any', '512x512 any', '512x512 maskable'].every((k) => manifest.icons.some((i) => i.sizes + ' ' + i.purpose === k)) &&
    pngSize('icons/web-apple-touch-180.png') === '180x180', 'icons of 144, 192, 512, a maskable 512 and 180: ' + icons.join(', '));

  const page = await browser.newPage();
  const errors = watchErrors(page);
  await open(page, origin + '/site/index.html');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  const cdp = await page.target().createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  check(installabilityErrors.length === 0, 'Chromium finds nothing against installing: ' +
    installabilityErrors.map((e) => e.errorId).join(', '));
  const caches = await page.evaluate(() => caches.keys());
  check(caches.length === 1 && /^zellaro-[0-9a-f]{16}$/.test(caches[0]), 'one cache, named after the build: ' + caches.join());

  await page.setOfflineMode(true);
  await page.evaluate(() => { window.__zl = undefined; });
  await page.reload();
  await page.waitForFunction(() => window.__zl && window.__zlReady !== undefined, { timeout: 15000 });
  await clickCell(page, 2, 2);
  check(await entry(page, 2, 2) === 1 && await digitInk(page, 2, 2) > 20, 'a reload without network plays');
  await page.setOfflineMode(false);
  check(errors.length === 0, 'no script or console error: ' + errors.join(' | '));
  await page.close();
}

// web/budget.txt weighs what a first visit fetches before its first board; this holds that list
// against the requests Chromium really makes, on a desktop and on a phone, so that the budget
// cannot weigh one icon while the browser fetches another. The manifest's icon may come just
// after the first board on a busy machine, so the listed files need only come during the visit;
// sw.js is registered once the board is up, and is no part of it. Each file comes once: the
// page's preload of the wasm must be the very response its loader takes.
async function firstVisit(browser, origin) {
  const budget = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'budget.txt'), 'utf8');
  const listed = budget.split('\n').map((line) => line.split(/\s+/))
    .filter((words) => words[0] === 'measured' && words[1].startsWith('site/'))
    .map((words) => words[1].slice('site/'.length));
  const views = {
    desktop: { width: 1000, height: 700, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
    phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  };
  for (const [name, viewport] of Object.entries(views)) {
    // The default context, since a private one fetches no manifest. The server forbids caching,
    // and each visit takes away the service worker it registered.
    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: await browser.userAgent() });
    const before = new Set();
    const during = new Set();
    const times = new Map();
    let ready = false;
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (!url.protocol.startsWith('http')) return;
      const file = url.pathname.replace(/^\/site\//, '') || 'index.html';
      during.add(file);
      times.set(file, (times.get(file) || 0) + 1);
      if (!ready) before.add(file);
    });
    await page.goto(origin + '/site/');
    await page.waitForFunction(() => document.documentElement.classList.contains('ready'), { timeout: 15000 });
    ready = true;
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
      for (const name of await caches.keys()) await caches.delete(name);
    });
    await page.close();
    const unweighed = [...before].filter((file) => !listed.includes(file));
    const unfetched = listed.filter((file) => !during.has(file));
    check(unweighed.length === 0 && unfetched.length === 0, 'a first visit on a ' + name +
      ' fetches what web/budget.txt weighs (fetched before the first board but not weighed: ' +
      (unweighed.join(' ') || 'none') + '; weighed but never fetched: ' + (unfetched.join(' ') || 'none') + ')');
    const again = [...times].filter((entry) => entry[1] > 1).map((entry) => entry[0] + ' ' + entry[1] + ' times');
    check(again.length === 0, 'a first visit on a ' + name + ' fetches each file once (' + (again.join(', ') || 'so it does') + ')');
  }
}

// Never a blank page: a word while a slow load goes on, and a German reason when the program
// cannot run (no WebAssembly, the wasm not there, JavaScript off).
async function notices(browser, origin) {
  const url = origin + '/site/index.html';
  // Each in a context of its own: a service worker installed before would answer instead.
  const fresh = async () => (await browser.createBrowserContext()).newPage();
  const done = async (page) => page.browserContext().close();
  const shown = (page, id) => page.evaluate((which) => {
    const element = document.getElementById(which);
    const style = getComputedStyle(element);
    return !element.hidden && style.display !== 'none' && style.visibility === 'visible' ? element.textContent : '';
  }, id);

  const slow = await fresh();
  await slow.setRequestInterception(true);
  slow.on('request', (request) => {
    if (request.url().endsWith('.wasm')) setTimeout(() => request.continue(), 1500);
    else request.continue();
  });
  await exposeProgram(slow);
  await slow.goto(url);
  await new Promise((resolve) => setTimeout(resolve, 900));
  const loading = await shown(slow, 'loading');
  await slow.waitForFunction(() => window.__zl && window.__zlReady !== undefined, { timeout: 15000 });
  check(loading === TEXTS.LoadingNotice && await shown(slow, 'loading') === '',
    'a slow load says "' + TEXTS.LoadingNotice + '" until the board is there (' + JSON.stringify(loading) + ')');
  await done(slow);

  const missing = await fresh();
  await missing.setRequestInterception(true);
  missing.on('request', (request) => {
    if (request.url().endsWith('.wasm')) request.respond({ status: 404, body: '' });
    else request.continue();
  });
  await missing.goto(url);
  await missing.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 15000 }).catch(() => {});
  const lost = await shown(missing, 'failure');
  check(lost === TEXTS.LoadFailedNotice && await shown(missing, 'loading') === '',
    'without its wasm the page says so: ' + lost);
  await done(missing);

  // The start's steps are tasks of their own: a step that fails still says so.
  const broken = await fresh();
  await broken.evaluateOnNewDocument(() => {
    JSON.parse = () => { throw new Error('the program\'s answers cannot be read'); };
  });
  await broken.goto(url);
  await broken.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 15000 }).catch(() => {});
  const unstarted = await shown(broken, 'failure');
  check(unstarted === TEXTS.StartFailedNotice && await shown(broken, 'loading') === '',
    'a program that loads but cannot start says so: ' + unstarted);
  await done(broken);

  const old = await fresh();
  await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await old.goto(url);
  const noWasm = await shown(old, 'failure');
  check(noWasm === TEXTS.NoWasmNotice, 'without WebAssembly the page says so: ' + noWasm);
  await done(old);

  const off = await fresh();
  await off.setJavaScriptEnabled(false);
  await off.goto(url);
  const names = [];
  const walk = (node) => {
    if (!node) return;
    if (node.name) names.push(node.name);
    for (const child of node.children || []) walk(child);
  };
  walk(await off.accessibility.snapshot({ interestingOnly: false }));
  const said = names.join(' | ');
  check(said.includes(TEXTS.NoScriptNotice), 'with JavaScript off the page says so: ' + said);
  await done(off);
}

// What only the tests' build may have, from the sources: every call web/TestHooks.cpp defines and
// the runtime methods that build exports; each must be there, so that the list is the real one.
const SOURCE = (file) => fs.readFileSync(path.join(__dirname, '..', '..', file), 'utf8');
const TEST_ONLY = [...SOURCE('web/TestHooks.cpp').matchAll(/^EMSCRIPTEN_KEEPALIVE [^(]*\b(zl_\w+)\(/gm)]
  .map((match) => '_' + match[1]).concat(['UTF8ToString', 'allocateUTF8']);
// The shipped scripts: the program's calls page.js makes, and the properties they read from it.
const SHIPPED = ['web/page.js', 'web/cells.js', 'web/canvas.js', 'web/start.js'].map(SOURCE).join('\n');
const PAGE_CALLS = [...new Set([...SOURCE('web/page.js').matchAll(/\b_zl_\w+/g)].map((match) => match[0]))].sort();

async function testOnlyCalls(browser, origin) {
  const page = await browser.newPage();
  await open(page, origin + TEST_PAGE);
  const missing = await page.evaluate((names) => names.filter((name) => !(name in __zl)), TEST_ONLY);
  check(TEST_ONLY.length > 1 && missing.length === 0, 'the tests\' build has every test-only call: ' +
    TEST_ONLY.join(', ') + (missing.length ? ' (not: ' + missing.join(', ') + ')' : ''));
  await page.close();
}

// Nothing inline but the page's own runs: an injected script, an event attribute, an image's
// error handler and a javascript: link all stay dead, in both forms of the page; the program
// still plays, and the only global it leaves is its factory. It has none of the tests' calls:
// its exports are the calls page.js makes, and whatever the scripts leave on it they read too.
async function policy(browser, url, what) {
  const page = await browser.newPage();
  await open(page, url);
  const ran = await page.evaluate(async () => {
    const script = document.createElement('script');
    script.textContent = 'window.__ran = (window.__ran || []).concat("script")';
    document.body.append(script);
    const button = document.createElement('button');
    button.setAttribute('onclick', 'window.__ran = (window.__ran || []).concat("onclick")');
    document.body.append(button);
    button.click();
    const holder = document.createElement('div');
    holder.innerHTML = '<img src="x" onerror="window.__ran = (window.__ran || []).concat(\'onerror\')">';
    document.body.append(holder);
    const link = document.createElement('a');
    link.href = 'javascript:window.__ran = (window.__ran || []).concat("link")';
    document.body.append(link);
    link.click();
    await new Promise((resolve) => setTimeout(resolve, 300));
    return window.__ran || [];
  });
  check(ran.length === 0, what + ': injected script, onclick, onerror and javascript: stay dead (' + ran.join(', ') + ')');
  const globals = await page.evaluate(() => ['Module', 'HEAP32', '_zl_solution', '_zl_click', 'UTF8ToString']
    .filter((name) => name in window));
  check(globals.length === 0, what + ': the program keeps to itself (' + globals.join(', ') + ')');
  const hooks = await page.evaluate((names) => names.filter((name) => name in __zl), TEST_ONLY);
  check(hooks.length === 0, what + ': the tests\' calls are not in it (' + hooks.join(', ') + ')');
  const calls = await page.evaluate(() => Object.keys(__zl).filter((name) => /^_zl_/.test(name)).sort());
  check(calls.join() === PAGE_CALLS.join(), what + ': it exports only the calls page.js makes (' + calls.join(', ') + ')');
  const unread = (await page.evaluate(() => Object.keys(__zl).filter((name) => /^zellaro/.test(name))))
    .filter((name) => !new RegExp('\\.' + name + '\\b(?!\\s*=[^=])').test(SHIPPED));
  check(unread.length === 0, what + ': it holds nothing its scripts only write (' + unread.join(', ') + ')');
  await clickCell(page, 1, 1);
  check(await entry(page, 1, 1) === 1, what + ': plays under its policy');
  await page.close();
}

// axe-core is injected as an inline script, which the page's policy refuses; the pages it checks
// are opened with the policy bypassed (setBypassCSP before they load).
async function axe(page) {
  await page.addScriptTag({ path: path.join(process.env.ZELLARO_NODE_MODULES || 'node_modules', 'axe-core', 'axe.min.js') });
  const result = await page.evaluate(async () => {
    const run = await window.axe.run();
    return run.violations.map((v) => v.id + ' (' + v.nodes.map((n) => n.target.join(' ')).join(', ') + ')');
  });
  return result;
}

// The board as a screen reader meets it: a grid of named cells in Chromium's accessibility tree,
// pressed by its cells and played by the keyboard, and axe-core with nothing to report.
async function accessibility(browser, origin) {
  const page = await browser.newPage();
  await page.setBypassCSP(true);
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  const errors = watchErrors(page);
  await open(page, origin + TEST_PAGE);
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const grids = nodesOf(tree, 'grid');
  check(grids.length === 1 && grids[0].name === TEXTS.BoardName, 'the board is a grid named ' + TEXTS.BoardName);
  const cells = nodesOf(grids[0], 'gridcell');
  const named = cells.every((cell, i) => {
    const x = i % 6 + 1;
    const y = Math.floor(i / 6) + 1;
    return new RegExp('^' + literal(place(x, y) + ', ' + TEXTS.EmptyEntry) + ', ' + ANY_CAGE + '( ' +
      shaped(TEXTS.ClueCellFormat, { place: ANY_PLACE }) + ')?$').test(cell.name);
  });
  check(cells.length === 36 && named, 'its 36 cells are named by row, column, "leer" and their cage, row by row');
  check(nodesOf(tree, 'spinbutton').map((n) => n.name).join() === TEXTS.SizeFieldName && TEXTS.SizeFieldName !== TEXTS.BoardName,
    'the size field is named ' + TEXTS.SizeFieldName + ', not as the board');
  check(nodesOf(tree, 'textbox').some((n) => n.name === TEXTS.RulesName), 'the rules are a text named ' + TEXTS.RulesName);
  check(nodesOf(tree, 'main').length === 1 && nodesOf(tree, 'heading').length === 1, 'one main landmark and a heading');
  const violations = await axe(page);
  check(violations.length === 0, 'axe-core on the first board: ' + (violations.join('; ') || 'no violations'));

  // A press on a cell element, as assistive technology makes it, steps the cell once.
  await page.evaluate(() => document.querySelector('#cells [data-x="3"][data-y="2"]').click());
  const pressed = await page.evaluate(() => document.querySelector('#cells [data-x="3"][data-y="2"]').getAttribute('aria-label'));
  check(await entry(page, 3, 2) === 1 && pressed.startsWith(place(3, 2) + ', 1, '),
    'a press steps cell (3, 2) and renames it: ' + pressed);

  // Tab from the size field reaches the board at the cursor's cell; the arrows move it, Space steps.
  const navy = TEXTS.clNavy;
  const g = await geometry(page);
  const ringRect = (x, y) => ({ left: g.x0 + (x - 1) * g.cell + 2, top: g.y0 + (y - 1) * g.cell + 30, width: 2, height: 20 });
  check(await countColour(page, navy, ringRect(3, 2)) === 0, 'no mark while the board has no focus');
  await page.focus('#size');
  await page.keyboard.press('Tab');
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e && e.getAttribute('role') === 'gridcell' ? e.getAttribute('aria-label') : '';
  });
  check((await focused()).startsWith(place(3, 2) + ', '), 'Tab reaches the cursor\'s cell: ' + await focused());
  check(await countColour(page, navy, ringRect(3, 2)) === 40, 'the board draws the mark on it');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowDown');
  check((await focused()).startsWith(place(2, 3) + ', '), 'the arrows move it: ' + await focused());
  check(await countColour(page, navy, ringRect(3, 2)) === 0 && await countColour(page, navy, ringRect(2, 3)) === 40,
    'and the mark with it');
  const before = await page.evaluateHandle(() => document.activeElement);
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  check(await entry(page, 2, 3) === 2 && (await focused()).startsWith(place(2, 3) + ', 2, '),
    'Space steps it like a click: ' + await focused());
  check(await page.evaluate((old) => old === document.activeElement && old.isConnected, before),
    'the stepped cell keeps its element and the focus, so a screen reader stays on it');
  check(await page.evaluate(() => document.getElementById('announce').textContent) === '2',
    'a step announces its new entry alone');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  const edge = await page.evaluate(() => document.getElementById('announce').textContent);
  await page.keyboard.press('ArrowLeft');
  const again = await page.evaluate(() => document.getElementById('announce').textContent);
  check(edge.trim() === TEXTS.Edge && again.trim() === TEXTS.Edge && again !== edge,
    'an arrow at the edge says so, each time anew: ' + JSON.stringify([edge, again]));
  await page.keyboard.press('ArrowRight');
  await page.keyboard.type('5');
  check(await entry(page, 2, 3) === 2, 'a typed digit does nothing');
  // Z, S and B say the row, the column and the cage through the status line, and change nothing.
  const said = async (key) => {
    await page.evaluate(() => { document.getElementById('announce').textContent = ''; });
    await page.keyboard.press(key);
    return page.evaluate(() => document.getElementById('announce').textContent);
  };
  check(await said('z') === reading(TEXTS.RowReadingFormat, 'row', 3, [0, 2, 0, 0, 0, 0]), 'Z reads the row: ' + await said('z'));
  check(await said('S') === reading(TEXTS.ColumnReadingFormat, 'column', 2, [0, 0, 2, 0, 0, 0]), 'Shift+S reads the column');
  check(new RegExp('^' + ANY_CAGE + ': (.*; )?' + literal(place(2, 3)) + ', 2(;.*)?$').test(await said('b')),
    'B reads the cage: ' + await said('b'));
  check(await said('x') === '' && await entry(page, 2, 3) === 2, 'other letters say nothing, and none changes a cell');
  // A screen reader that moves the focus to a cell itself takes the cursor with it.
  await page.evaluate(() => document.querySelector('#cells [data-x="5"][data-y="4"]').focus());
  await page.keyboard.press('Space');
  check(await entry(page, 5, 4) === 1, 'the cursor follows a focus moved to a cell, and Space steps that cell');
  const snapshot = await page.accessibility.snapshot();
  const live = nodesOf(snapshot, 'gridcell').filter((n) => n.focused);
  check(live.length === 1 && live[0].name === await focused(), 'the tree has the focused cell with its new name');
  await page.keyboard.press('Enter');
  check(await entry(page, 2, 3) === 0 && (await focused()).startsWith(place(5, 4) + ', '),
    'Enter deals a new game and the focus stays on the board');
  check(await page.evaluate(() => document.getElementById('announce').textContent) === fill(TEXTS.NewBoardFormat, { button: TEXTS.NewGameButton, size: 6 }),
    'the new board is announced with its size');
  await page.focus('#hint');
  check(await countColour(page, navy, ringRect(2, 3)) === 0, 'the mark goes with the focus');

  // A hint is announced through the status line.
  await page.click('#hint');
  const announced = await page.evaluate(() => document.getElementById('announce').textContent);
  check(new RegExp('^' + ANY_PLACE + ', \\d, ').test(announced), 'the hint is announced: ' + announced);

  // The congratulation is a dialog named by its caption, which holds its text and takes the focus
  // itself, so that a screen reader reads both. (Described by its text as well, it would be read
  // twice.)
  await page.evaluate(() => {
    for (let y = 1; y <= __zl._zl_board_size(); ++y) {
      for (let x = 1; x <= __zl._zl_board_size(); ++x) {
        while (__zl._zl_entry(x, y) !== __zl._zl_solution(x, y)) document.querySelector('#cells [data-x="' + x + '"][data-y="' + y + '"]').click();
      }
    }
  });
  await page.waitForFunction(() => document.getElementById('congratulation').open, { timeout: 5000 });
  const withBox = await page.accessibility.snapshot();
  const dialogs = nodesOf(withBox, 'dialog');
  const texts = (node) => [node.name, ...(node.children || []).flatMap(texts)];
  check(dialogs.length === 1 && dialogs[0].name === TEXTS.Title && !dialogs[0].description &&
    texts(dialogs[0]).includes(TEXTS.Congratulation) && dialogs[0].focused,
    'the box is a focused dialog named ' + TEXTS.Title + ' with its text');
  const boxViolations = await axe(page);
  check(boxViolations.length === 0, 'axe-core with the box open: ' + (boxViolations.join('; ') || 'no violations'));
  check(errors.length === 0, 'no script or console error: ' + errors.join(' | '));
  await page.close();
}

// A whole game as a blind player plays it: the cages rebuilt from the grid's cell names in the
// accessibility tree alone, solved, and entered by the cells' own clicks, as a screen reader
// presses them; then the box, and every cell said right.
async function playByEar(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  await open(page, origin + TEST_PAGE);
  const names = async () => nodesOf(nodesOf(await page.accessibility.snapshot({ interestingOnly: false }), 'grid')[0],
    'gridcell').map((cell) => cell.name);
  const solve = (cellNames) => JSON.parse(require('child_process').execFileSync('python3',
    [path.join(__dirname, '..', 'support', 'cages.py')],
    { input: JSON.stringify(cellNames), env: { ...process.env, ZELLARO_TEXTS: TEXTS_DIR } }).toString());
  let solved = solve(await names());
  // A board whose clues allow more than one square cannot be told right from its texts alone.
  for (let deal = 0; solved.solutions !== 1 && deal < 30; ++deal) {
    await page.click('#new-game');
    solved = solve(await names());
  }
  check(solved.solutions === 1, 'a board with one solution came within 30 deals');
  await page.click('#highlight');
  await page.evaluate((presses) => presses.forEach((row, y) => row.forEach((count, x) => {
    const cell = document.querySelector('#cells [data-x="' + (x + 1) + '"][data-y="' + (y + 1) + '"]');
    for (let i = 0; i < count; ++i) cell.click();
  })), solved.presses);
  await page.waitForFunction(() => document.getElementById('congratulation').open, { timeout: 5000 })
    .then(() => check(true, 'the board solved from its names is congratulated'),
      () => check(false, 'the board solved from its names is congratulated'));
  const after = await names();
  check(after.every((name) => / \d+, richtig, Block /.test(name)), 'every cell says it is right');
  await page.close();
}

// The solving tap and Enter in one task, before the frame that would open the box: the box
// finds a new board and stays shut. The same with a second tap on the solved cell.
async function congratulationOnlyOverItsBoard(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  await countDialogs(page);
  await open(page, origin + TEST_PAGE);
  for (const then of ['Enter', 'tap again']) {
    await oneStepFromSolved(page);
    const p = await cellPoint(page, 1, 1);
    await page.evaluate((x, y, second) => {
      const board = document.getElementById('board');
      const tap = () => board.dispatchEvent(new PointerEvent('pointerdown', { clientX: x, clientY: y, bubbles: true, cancelable: true }));
      tap();
      if (second) tap();
      else document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    }, p.x, p.y, then !== 'Enter');
    await new Promise((resolve) => setTimeout(resolve, 300));
    check(await page.evaluate(() => window.zellaroDialogs) === 0 && await entry(page, 1, 1) !== await page.evaluate(() => __zl._zl_solution(1, 1)),
      'no congratulation after the solving tap and ' + then + ' in one task');
    await page.click('#new-game');
  }
  await page.close();
}

// The browser's own doings stay out of the window: the back and forward buttons leave no page,
// the middle button scrolls nothing and no menu opens, a press on the panel, a label or a gap
// moves no focus, and the open congratulation keeps it on OK, which Enter, Space and Esc press.
async function browserDefaults(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  const game = origin + TEST_PAGE;
  // A page before and one after this one, for the buttons to go to.
  await open(page, game);
  await page.goto('data:text/html,<p>after</p>');
  await page.goBack();
  await page.waitForFunction(() => window.__zl && window.__zlReady !== undefined, { timeout: 15000 });
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const stillHere = async () => {
    await pause(400);
    return page.url() === game && page.evaluate(() => window.__zl !== undefined && window.__zlReady !== undefined);
  };
  await page.evaluate(() => {
    window.__defaults = [];
    for (const type of ['mousedown', 'mouseup', 'auxclick', 'contextmenu']) {
      window.addEventListener(type, (event) => {
        if (event.button !== 0) __defaults.push(type + ' ' + event.button + (event.defaultPrevented ? '' : ' done'));
      });
    }
  });
  for (const button of ['back', 'forward']) {
    const before = await entry(page, 3, 3);
    const p = await cellPoint(page, 3, 3);
    await page.mouse.click(p.x, p.y, { button });
    check(await stillHere() && await entry(page, 3, 3) !== before, 'the ' + button + ' button steps the cell and stays on the page');
  }
  const gap = await page.evaluate(() => {
    const panel = document.getElementById('panel');
    const r = panel.getBoundingClientRect();
    for (let y = r.top + 2; y < r.bottom; y += 4) for (let x = r.left + 2; x < r.right; x += 4) if (document.elementFromPoint(x, y) === panel) return { x, y };
    return null;
  });
  check(gap !== null, 'the panel shows between its controls');
  const places = [await cellPoint(page, 2, 2), gap];
  for (const id of ['size', 'size-up', 'new-game', 'hint', 'highlight', 'memo', 'size-label']) {
    const box = await (await page.$('#' + id)).boundingBox();
    places.push({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
  }
  for (const at of places) for (const button of ['back', 'forward', 'middle', 'right']) await page.mouse.click(at.x, at.y, { button });
  const defaults = await page.evaluate(() => __defaults);
  const done = defaults.filter((d) => d.endsWith(' done') && !/^(mouseup|auxclick) [12] /.test(d) && !/^mousedown 2 /.test(d));
  check(await stillHere() && defaults.length >= places.length * 4 && done.length === 0,
    'no button leaves the page, scrolls or opens a menu, on the board and the controls' + (done.length ? ': ' + done.join(', ') : ''));
  // A button pressed and let go while the left one is held reaches the page as a pointermove: its
  // press must move no focus, its release go neither back nor forward, on the board and an arrow.
  const arrow = await (await page.$('#size-up')).boundingBox();
  for (const [what, at] of [['the board', await cellPoint(page, 2, 2)], ['an arrow', { x: arrow.x + arrow.width / 2, y: arrow.y + arrow.height / 2 }]]) {
    for (const button of ['back', 'forward', 'middle', 'right']) {
      await page.focus('#highlight');
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      const before = await page.evaluate(() => document.activeElement.id);
      await page.mouse.down({ button });
      await page.mouse.up({ button });
      const after = await page.evaluate(() => document.activeElement.id);
      await page.mouse.up();
      check(await stillHere() && after === before, 'the ' + button + ' button pressed and let go on ' + what + ' while the left one is ' +
        'held keeps the page and the focus (' + before + ', then ' + after + ')');
    }
  }

  // Presses beside the controls leave the focus where it was.
  await page.focus('#highlight');
  for (const [what, selector] of [['the label', '#size-label'], ['the panel', null]]) {
    const at = selector ? await (await page.$(selector)).boundingBox() : { x: gap.x, y: gap.y, width: 0, height: 0 };
    const shown = await page.evaluate(() => document.getElementById('size').value);
    await page.mouse.click(at.x + at.width / 2, at.y + at.height / 2);
    await page.keyboard.press('Delete');
    const after = await page.evaluate(() => [document.activeElement.id, document.getElementById('size').value]);
    check(after[0] === 'highlight' && after[1] === shown, 'a click on ' + what + ' moves no focus (' + after.join(', ') + ')');
  }

  // The congratulation keeps the focus on OK, wherever the pointer presses.
  await showSize(page, 3);
  for (const key of ['Enter', 'Space', 'Escape']) {
    await oneStepFromSolved(page);
    await clickCell(page, 1, 1);
    await page.waitForFunction(() => document.getElementById('congratulation').open, { timeout: 5000 });
    // The box holds the focus itself while a screen reader reads it, then hands it to OK.
    await page.waitForFunction(() => document.activeElement.id === 'congratulation-ok', { timeout: 5000 });
    const text = await (await page.$('#congratulation-text')).boundingBox();
    for (const at of [await cellPoint(page, 2, 2), { x: text.x + 2, y: text.y + 2 }, { x: 5, y: 695 }]) await page.mouse.click(at.x, at.y);
    const focused = await page.evaluate(() => document.activeElement.id);
    await page.keyboard.press(key);
    await pause(200);
    const open = await page.evaluate(() => document.getElementById('congratulation').open);
    check(focused === 'congratulation-ok' && !open, 'clicks beside the congratulation leave the focus on OK, and ' + key +
      ' closes it (' + focused + (open ? ', still open' : '') + ')');
    if (open) await page.click('#congratulation-ok');
    await page.click('#new-game');
  }
  await page.close();
}

async function singleFile(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  const file = 'file://' + path.join(build, 'zellaro.html');
  const foreign = watchRequests(page, [file, 'data:']);
  const errors = watchErrors(page);
  await open(page, file);
  await clickCell(page, 1, 1);
  check(await entry(page, 1, 1) === 1 && await digitInk(page, 1, 1) > 20, 'zellaro.html plays from the disk');
  check(foreign.length === 0, 'zellaro.html asks for nothing else: ' + foreign.join(' '));
  check(errors.length === 0, 'zellaro.html has no script or console error: ' + errors.join(' | '));
  // The seed of tests/model/RandomTest.cpp deals the same first board here as in the native and
  // the Windows builds.
  const seeded = await page.browser().newPage();
  await open(seeded, origin + TEST_PAGE + '#seed=12345');
  const first = await solution(seeded);
  await seeded.close();
  check(first === '534612/156234/421365/312456/643521/265143', 'seed 12345 deals the same first board: ' + first);
  await page.close();
}


// The window's scripts (tests/support/window-scripts.txt) with the browser's own input: every
// answer the page records must be the one the session gives to the same script, and the page
// must show what the session's window shows. In Firefox without the steps its driver cannot give
// (docs/testing.md names them).
const SCRIPT_KEYS = { Enter: 'Enter', Escape: 'Escape', Tab: 'Tab', Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp',
  Down: 'ArrowDown', PageUp: 'PageUp', PageDown: 'PageDown', Home: 'Home', End: 'End', Space: 'Space',
  Backspace: 'Backspace', Delete: 'Delete', Insert: 'Insert' };
const SCRIPT_MODIFIERS = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt', Meta: 'Meta' };
const SCRIPT_CONTROLS = { Board: '#cells', Selector: '#size', SelectorUp: '#size-up', SelectorDown: '#size-down',
  NewGame: '#new-game', Hint: '#hint', Highlight: '#highlight', Rules: '#memo', Label: '#size-label' };

// A browser plays each script up to its first step that no pointer can give it: a press on
// another control or a click while a button is held on an arrow, which holds the pointer (as
// Qt's grab and Win32's capture hold it) and gets every press until its buttons are up, or a
// composition of a line break alone, which Chromium commits as typed text with no composition.
// Firefox stops also at a step its driver cannot give: a composition, the clipboard, a drop, a
// second button held, or Ctrl+Tab, which the browser keeps for its tabs.
function playable(script, chromium) {
  const held = new Map();
  const steps = [];
  for (const step of script.steps) {
    const holder = [...held.values()].find((control) => control !== 'Board');
    if ((holder && (step.verb === 'click' || (step.verb === 'press' && step.args[0] !== holder))) ||
      (step.verb === 'compose' && step.text === '\n') ||
      (!chromium && (step.verb === 'compose' || step.verb === 'paste' || step.verb === 'drop' || (step.verb === 'press' && held.size > 0) ||
        (step.verb === 'key' && /^(Ctrl\+)(Shift\+)?Tab$/.test(step.args[0]))))) break;
    if (step.verb === 'press') held.set(step.args[1], step.args[0]);
    if (step.verb === 'release') held.delete(step.args[1]);
    steps.push(step);
  }
  return Object.assign({}, script, { steps });
}

// A script as window-scripts.txt writes it.
const scriptText = (script) => ['script ' + script.name + (script.ratios.length === 1 && script.ratios[0] === 1 ? ''
  : ' ratios=' + script.ratios.join(','))].concat(script.steps.map((step) => '  ' + step.line)).join('\n');

// One tab that plays scripts one after the other, each on a fresh window: the page loaded again,
// which starts the program anew, with a page before it and one after it in the tab's history for
// the back and forward buttons to go to. A script fails too when the page left itself or let the
// browser's own handling of a button through.
async function scriptTab(browser, origin, chromium) {
  const page = await browser.newPage();
  const url = origin + TEST_PAGE + '#seed=1';
  let ratio = 1;
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: ratio });
  if (chromium) {
    await page.browserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  await open(page, url);
  // Firefox may bring the page back from its cache with no load for the driver to wait for.
  // Where the page is, as it says itself: Firefox's driver may tell it late.
  const at = () => page.evaluate(() => location.href).catch(() => '');
  const history = async () => {
    if (await at() !== url) await page.goto(url);
    await page.goto('about:blank');
    await page.evaluate(() => setTimeout(() => history.back(), 0));
    await page.waitForFunction((game) => location.href === game && window.__zl && window.__zlReady !== undefined, { timeout: 15000 }, url);
  };
  await history();
  let navigations = 0;
  page.on('framenavigated', (frame) => {
    if (frame === page.mainFrame()) navigations += 1;
  });
  const cdp = chromium ? await page.target().createCDPSession() : null;
  // The other window, for the page to lose its activation to.
  const other = await browser.newPage();
  await page.bringToFront();
  let marker = 0;
  // Where the time goes: loading fresh windows, and the rest.
  const spent = { loading: 0 };
  const fresh = async (wanted) => {
    const started = Date.now();
    if (wanted !== ratio) {
      ratio = wanted;
      await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: ratio });
    }
    // After a script that left the page, its history as it was.
    if (await at() !== url) await history();
    // The page's own reload: Firefox's driver waits for a load that a page with a hash may not
    // report.
    await page.evaluate(() => {
      window.__leaving = true;
      setTimeout(() => location.reload(), 0);
    });
    await page.waitForFunction(() => !window.__leaving && window.__zl && window.__zlReady !== undefined, { timeout: 15000 });
    // The window active, as a window is when it is shown, and what it heard of that behind it.
    await page.bringToFront();
    await page.waitForFunction(() => document.hasFocus(), { timeout: 15000 });
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    // The clipboard is the browser's, and outlives the page: empty, as a fresh window finds it.
    if (chromium) await page.evaluate(() => navigator.clipboard.writeText(''));
    marker += 1;
    await recording(page, marker);
    navigations = 0;
    spent.loading += Date.now() - started;
  };
  // Whether the page is still the one fresh() loaded, and every browser default it let act.
  const leaks = async () => {
    const here = await page.evaluate(() => ({ marker: window.__fresh, defaults: window.__defaults, href: location.href })).catch(() => ({}));
    const found = here.marker === marker && navigations === 0 && here.href === url ? []
      : ['the page left itself: ' + (here.href || page.url()) + ' after ' + navigations + ' navigations'];
    return found.concat((here.defaults || []).map((d) => 'the browser\'s own ' + d + ' was not cancelled'));
  };
  return {
    spent,
    // The faults of one script at one ratio, as lines.
    play: async (script, at) => {
      await fresh(at);
      const faults = await playSteps(page, other, cdp, script, at, chromium);
      return faults.concat((await leaks()).map((leak) => script.name + ' at ' + at + ': ' + leak));
    },
    close: async () => {
      if (cdp) await cdp.detach();
      await other.close();
      await page.close();
    },
  };
}

// What the program records from now on (the window is shown), gathered here with the names of
// its inputs; what the page shows, read in the same turn as the records, since a timer that
// fires between the two would show a state its answers are not yet among; every point a step
// aims at; and the browser's own handling of a button that the page let through.
function recording(page, marker) {
  return page.evaluate((controlIds, area, fresh) => {
    window.__fresh = fresh;
    const names = JSON.parse(__zl.UTF8ToString(__zl._zl_interface())).input;
    __zl._zl_take_record();
    window.__records = [];
    window.__recorded = () => {
      for (const r of JSON.parse(__zl.UTF8ToString(__zl._zl_take_record()))) {
        __records.push({ control: names.controls[r.control], kind: names.kinds[r.kind], describe: r.describe });
      }
      return __records;
    };
    window.__shown = () => {
      const active = document.activeElement;
      const focus = Object.keys(controlIds).find((name) => name !== 'SelectorUp' && name !== 'SelectorDown' &&
        document.querySelector(controlIds[name]).contains(active)) || 'None (' + (active ? active.id || active.tagName : 'nothing') + ')';
      const cursor = document.querySelector('#cells [tabindex="0"]');
      const size = document.getElementById('size');
      return { size: size.value, focus, checked: document.getElementById('highlight').checked,
        cursor: cursor ? cursor.dataset.x + ',' + cursor.dataset.y : 'none', selection: [size.selectionStart, size.selectionEnd],
        boxOpen: document.getElementById('congratulation').open };
    };
    window.__taken = () => ({ records: __recorded().splice(0), state: __shown() });
    // Where a step presses or moves: a control's centre or a corner inside it, the panel's gap at
    // its top left, a cell below its middle (where no clue is), a point of the drawing in its
    // pixels, the drawing's first pixel, or below the window.
    window.__at = (verb, args) => {
      const box = (element, dx, dy) => {
        const r = element.getBoundingClientRect();
        return dx === undefined ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : { x: r.left + dx, y: r.top + dy };
      };
      const drawing = (px, py) => {
        const r = document.getElementById('board').getBoundingClientRect();
        const cssPerPixel = __zl._zl_drawn(2) / devicePixelRatio;
        return { x: r.left + px * cssPerPixel, y: r.top + py * cssPerPixel };
      };
      if (verb === 'click') return box(document.querySelector(controlIds[args[0]]), 4, 4);
      if (verb === 'drop') return box(document.activeElement, 8, 8);
      if (verb === 'wheel') return document.activeElement && document.activeElement !== document.body ? box(document.activeElement) : { x: 5, y: 690 };
      if (verb === 'move') return args[0] === 'None' ? { x: 5, y: 690 } : box(document.querySelector(controlIds[args[0]]));
      if (args[0] === 'Panel') return box(document.getElementById('panel'), 8, 8);
      if (args[0] !== 'Board') return box(document.querySelector(controlIds[args[0]]));
      if (args.length > 5) {
        const cell = __zl._zl_board_geometry(area.width, area.height, 0);
        return drawing(__zl._zl_board_geometry(area.width, area.height, 1) + (Number(args[2]) - 1) * cell + Number(args[4]),
          __zl._zl_board_geometry(area.width, area.height, 2) + (Number(args[3]) - 1) * cell + Number(args[5]));
      }
      if (args.length > 3) {
        const cell = document.querySelector('#cells [data-x="' + args[2] + '"][data-y="' + args[3] + '"]');
        if (!cell) return null;
        const r = cell.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height * 3 / 4 };
      }
      return drawing(1.5, 1.5);
    };
    // After the page's own handlers: a button's doing that no handler cancelled. The left and
    // right buttons' releases and the right one's press have no doing of their own here.
    window.__defaults = [];
    for (const type of ['mousedown', 'mouseup', 'pointerup', 'auxclick', 'contextmenu']) {
      window.addEventListener(type, (event) => {
        if (!event.defaultPrevented && (type === 'contextmenu' || event.button > 2 || (type === 'mousedown' && event.button === 1))) {
          __defaults.push(type + ' of button ' + event.button);
        }
      });
    }
  }, SCRIPT_CONTROLS, AREA, marker);
}

// Plays a script's steps on a page that shows a fresh window, with the browser's own input;
// returns what differed from the session's answers and from what its window shows.
async function playSteps(page, other, cdp, script, ratio, chromium) {
  const faults = [];
  const where = script.name + ' at ' + ratio + ': ';
  // The drawing's and the congratulation's answers come when the browser gets to them; the
  // "painted" step gives them.
  let inputs = '';
  let painted = [];
  let paintPending = false;
  const afterPaint = (r) => r.kind === 'painted' || r.kind === 'closed';
  const joined = (records) => records.map((r) => r.describe).filter((d) => d !== '').join(' ; ');
  let lastState = null;
  const taken = () => page.evaluate(() => __taken()).then(({ records, state }) => {
    lastState = state;
    inputs = records.map((r) => r.control + ' ' + r.kind).join(', ');
    for (const r of records) {
      if (r.describe.includes('after-paint')) paintPending = true;
      if (r.kind === 'painted') paintPending = false;
    }
    painted = painted.concat(records.filter(afterPaint));
    return joined(records.filter((r) => !afterPaint(r)));
  });
  const at = (step) => page.evaluate((verb, args) => __at(verb, args), step.verb, step.args).then((point) => {
    if (!point) throw new Error(UNPLAYABLE);
    return point;
  });
  // What the page shows after each step must be what the session's window shows, but while the
  // congratulation holds the focus; the first difference of a run only, since the two part ways
  // there.
  let parted = false;
  const shownAsSession = (step) => {
    const state = lastState;
    if (parted || !step.shown || !state || state.boxOpen) return;
    const wanted = step.shown;
    const differs = state.size !== wanted.size || state.focus !== wanted.focus || state.checked !== wanted.checked ||
      state.cursor !== wanted.cursor ||
      (wanted.selection && wanted.focus === 'Selector' && state.selection.join('-') !== wanted.selection.join('-'));
    if (differs) {
      parted = true;
      faults.push(where + 'after ' + step.line + '\n       shows ' + JSON.stringify(state) + '\n       wanted: ' + JSON.stringify(wanted));
    }
  };
  // The buttons down, which a script cut short leaves so; they go up before the next fresh window.
  const held = new Set();
  for (const step of script.steps) {
    try {
      await playStep(step);
    } catch (error) {
      // The page gone, mostly: what the step did then is the fault.
      faults.push(where + step.line + '\n       ended the page: ' + String(error && error.message || error).split('\n')[0]);
      break;
    }
  }
  for (const button of held) await page.mouse.up({ button }).catch(() => {});
  return faults;

  async function playStep(step) {
    const args = step.args;
    if (step.verb === 'key') {
      const parts = args[0].split('+');
      const name = parts.pop();
      for (const modifier of parts) await page.keyboard.down(SCRIPT_MODIFIERS[modifier]);
      await page.keyboard.press((name === 'Space' && !chromium ? ' ' : SCRIPT_KEYS[name]) || (/^[0-9]$/.test(name) ? 'Digit' + name : 'Key' + name.toUpperCase()));
      for (const modifier of parts.reverse()) await page.keyboard.up(SCRIPT_MODIFIERS[modifier]);
    } else if (step.verb === 'compose') {
      const composed = step.text;
      await cdp.send('Input.imeSetComposition', { text: composed || 'x', selectionStart: 1, selectionEnd: 1 });
      if (composed) await cdp.send('Input.insertText', { text: composed });
      else await cdp.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    } else if (step.verb === 'paste') {
      await page.evaluate((value) => navigator.clipboard.writeText(value), step.text);
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyV');
      await page.keyboard.up('Control');
    } else if (step.verb === 'drop') {
      // Text dragged in from elsewhere and dropped on the focused control.
      const point = await at(step);
      const data = { items: [{ mimeType: 'text/plain', data: step.text }], dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) {
        await cdp.send('Input.dispatchDragEvent', { type, x: point.x, y: point.y, data });
      }
    } else if (step.verb === 'click') {
      const point = await at(step);
      await page.mouse.click(point.x, point.y);
    } else if (step.verb === 'press') {
      let point = await at(step);
      // Firefox's driver moves the pointer by whole CSS pixels: to the one that holds the point.
      if (!chromium && args.length > 5) point = { x: Math.floor(point.x), y: Math.floor(point.y) };
      await page.mouse.move(point.x, point.y);
      await page.mouse.down({ button: args[1] });
      held.add(args[1]);
    } else if (step.verb === 'release') {
      await page.mouse.up({ button: args[1] });
      held.delete(args[1]);
    } else if (step.verb === 'move') {
      const point = await at(step);
      await page.mouse.move(point.x, point.y);
    } else if (step.verb === 'tick') {
      const tick = await page.evaluate(() => __recorded().length);
      try {
        await page.waitForFunction((from) => __recorded().slice(from).some((r) => r.kind === 'tick'), { timeout: 2000 }, tick);
      } catch (error) {
        await page.evaluate(() => __recorded().push({ describe: '(no tick came)' }));
      }
    } else if (step.verb === 'wait') {
      await new Promise((resolve) => setTimeout(resolve, 500));
    } else if (step.verb === 'wheel') {
      // Over the focused control, as the other frontends turn it, with no move of the pointer
      // between: a move while a button is held on an arrow would be the window's too.
      const point = await at(step);
      const deltaY = args[0] === 'up' ? -100 : 100;
      if (chromium) {
        const bits = { left: 1, right: 2, middle: 4, back: 8, forward: 16 };
        await cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', pointerType: 'mouse', x: point.x, y: point.y, deltaX: 0, deltaY,
          buttons: [...held].reduce((sum, button) => sum + bits[button], 0) });
      } else {
        await page.mainFrame().browsingContext.performActions([{ type: 'wheel', id: '__zellaro_wheel',
          actions: [{ type: 'scroll', x: Math.floor(point.x), y: Math.floor(point.y), deltaX: 0, deltaY }] }]);
      }
    } else if (step.verb === 'cellpress' || step.verb === 'cellfocus') {
      await page.evaluate((x, y, press) => {
        const cell = document.querySelector('#cells [data-x="' + x + '"][data-y="' + y + '"]');
        if (press) cell.click();
        else cell.focus();
      }, args[0], args[1], step.verb === 'cellpress');
    } else if (step.verb === 'painted') {
      const seen = async (test) => {
        for (let waited = 0; waited < 2000; waited += 20) {
          const other = await taken();
          if (other !== '') painted.push({ kind: 'other', describe: '(' + other + ')' });
          if (test()) return true;
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        return false;
      };
      await seen(() => !paintPending);
      if (painted.some((r) => r.describe.includes('congratulate'))) {
        await page.waitForFunction(() => document.getElementById('congratulation').open, { timeout: 2000 });
        await page.keyboard.press('Enter');
        await seen(() => painted.some((r) => r.kind === 'closed'));
      }
      await page.evaluate((records) => { __recorded().push(...records); }, painted.map((r) => ({ kind: 'step', describe: r.describe })));
      painted = [];
    } else if (step.verb === 'deactivate' || step.verb === 'activate') {
      // Another tab of the browser brought to the front takes the activation, as another window
      // does: the focused control loses its focus with the page, and gets it back.
      const active = step.verb === 'activate';
      await (active ? page : other).bringToFront();
      for (let waited = 0; waited < 2000 && await page.evaluate(() => document.hasFocus()) !== active; waited += 10) {
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    }
    if (SETTLE_MS > 0) await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
    const got = await taken();
    if (got !== step.expected) {
      faults.push(where + step.line + '\n       wanted: ' + step.expected + '\n       got: ' + got + '  (inputs: ' + inputs + ')');
    }
    shownAsSession(step);
    if (step.verb === 'check') {
      const state = lastState;
      for (const part of args) {
        const [key, value] = part.split('=');
        const actual = key === 'size' ? JSON.stringify(state.size) : key === 'focus' ? state.focus
          : key === 'cursor' ? state.cursor : state.checked ? '1' : '0';
        if (actual !== value) faults.push(where + step.line + '\n       ' + key + ' is ' + actual);
      }
    }
  }
}

// A cut of a random script may press a cell of a larger board than the one it has left.
const UNPLAYABLE = 'a cell the board does not have';

// Cuts a failing script down by steps (delta debugging): the shortest script found that still
// fails, its answers recomputed by the session for every cut, as the other frontends' runners do.
// A cut that breaks what a script may do is not tried.
async function shortestFailing(tab, oracle, script, ratio, chromium, tries = 300) {
  const answers = (cut) => oracle.evaluate((text) => JSON.parse(__zl.UTF8ToString(__zl._zl_script_answers(__zl.allocateUTF8(text)))),
    scriptText(cut));
  let steps = script.steps;
  let faults = [];
  let chunks = 2;
  let played = 0;
  while (steps.length > 1 && played < tries) {
    const chunk = Math.ceil(steps.length / chunks);
    let cut = false;
    for (let from = 0; from < steps.length && played < tries; from += chunk) {
      const rest = steps.slice(0, from).concat(steps.slice(from + chunk));
      if (rest.length === 0) continue;
      const candidate = await answers(Object.assign({}, script, { steps: rest }));
      if (!candidate.valid || playable(candidate.script, chromium).steps.length !== rest.length) continue;
      played += 1;
      const found = await tab.play(candidate.script, ratio);
      if (found.length > 0 && !found.some((fault) => fault.includes(UNPLAYABLE))) {
        faults = found;
        steps = candidate.script.steps;
        chunks = Math.max(chunks - 1, 2);
        cut = true;
        break;
      }
    }
    if (!cut) {
      if (chunk === 1) break;
      chunks = Math.min(chunks * 2, steps.length);
    }
  }
  return { script: (await answers(Object.assign({}, script, { steps }))).script, faults, played, done: played < tries };
}

// The window's scripts, or with `random` set that many random scripts of seed RANDOM_SEED
// (default 1) with the session's answers, played in `tabs` tabs at once, each in a browser of
// its own. A failing random script
// is printed cut down to the shortest one that still fails.
async function windowScripts(browser, origin, chromium = true, random = 0, tabs = 1) {
  // Read by the same code as the other frontends' tests, in the tests' build of the page.
  const reader = await browser.newPage();
  await open(reader, origin + TEST_PAGE);
  const seed = Number(process.env.RANDOM_SEED || 1);
  let scripts = random > 0 ? [] : await reader.evaluate(() => JSON.parse(__zl.UTF8ToString(__zl._zl_scripts())));
  while (scripts.length < random) {
    scripts = scripts.concat(await reader.evaluate((from, count) => JSON.parse(__zl.UTF8ToString(__zl._zl_random_scripts(from, count))),
      seed, Math.min(50, random - scripts.length)));
  }
  const played = scripts.map((script) => playable(script, chromium)).filter((script) => script.steps.length > 0);
  const stepsPlayed = played.reduce((sum, script) => sum + script.steps.length, 0);
  const stepsWritten = scripts.reduce((sum, script) => sum + script.steps.length, 0);
  const runs = played.flatMap((script) => script.ratios.map((ratio) => ({ script, ratio })));
  const started = Date.now();
  let failed = 0;
  let next = 0;
  // One browser each: the tabs of one browser would take each other's activation.
  const browsers = [browser];
  for (let i = 1; i < Math.min(tabs, runs.length); ++i) browsers.push(await (chromium ? launch() : launchFirefox()));
  let loading = 0;
  let cuts = 0;
  const player = async (own) => {
    const tab = await scriptTab(own, origin, chromium);
    try {
      while (next < runs.length) {
        const { script, ratio } = runs[next++];
        const faults = await tab.play(script, ratio);
        if (faults.length === 0) continue;
        failed += 1;
        console.log('     ' + faults.join('\n     '));
        if (random > 0 && cuts < RANDOM_CUTS) {
          cuts += 1;
          const cut = await shortestFailing(tab, reader, script, ratio, chromium);
          console.log('     cut down to ' + cut.script.steps.length + ' of its ' + script.steps.length + ' steps (' + cut.played +
            ' cuts played' + (cut.done ? '' : ', then stopped') + '), still failing' +
            (cut.faults.length ? ' (' + cut.faults.join('\n     ') + ')' : '') + ':\n' + scriptText(cut.script));
        }
      }
    } finally {
      loading += tab.spent.loading;
      await tab.close();
    }
  };
  try {
    await Promise.all(browsers.map(player));
  } finally {
    await reader.close();
    for (const other of browsers.slice(1)) await other.close();
  }
  const seconds = (Date.now() - started) / 1000;
  check(failed === 0, 'the page gives the session\'s answers to the ' + (random > 0 ? random + ' random scripts of seed ' + seed
    : 'window\'s scripts') + ': ' + stepsPlayed + ' of their ' + stepsWritten + ' steps, ' + runs.length + ' runs, each at its ratios, ' +
    (failed > 0 ? failed + ' of them failing, ' : '') + 'in ' + seconds.toFixed(1) + ' s (' + (loading / 1000).toFixed(1) + ' s of it' +
    (browsers.length > 1 ? ' in all ' + browsers.length + ' browsers' : '') + ' loading fresh windows)');
  return { runs: runs.length, steps: stepsPlayed, failed, seconds };
}

// How long each step waits for the page after the browser has delivered its input, beyond what
// the driver already waits: the page answers every input in the handler that gets it.
const SETTLE_MS = 0;
// RANDOM_SCRIPTS=N plays N random scripts of seed RANDOM_SEED (default 1) in each browser too;
// the first RANDOM_CUTS (default 10) that fail are cut down, which takes a while each.
const RANDOM_SCRIPTS = Number(process.env.RANDOM_SCRIPTS || 0);
const RANDOM_CUTS = Number(process.env.RANDOM_CUTS || 10);

// `node tests/web/browser.js BUILD soak` plays RANDOM_SCRIPTS random scripts only, in
// SOAK_BROWSER (chromium, the default, or firefox), SOAK_TABS tabs at once.
async function soak(origin) {
  const chromium = (process.env.SOAK_BROWSER || 'chromium') === 'chromium';
  engine = chromium ? '' : 'Firefox: ';
  const browser = chromium ? await launch() : await launchFirefox();
  try {
    const played = await windowScripts(browser, origin, chromium, RANDOM_SCRIPTS, Number(process.env.SOAK_TABS || 1));
    console.log('soak: ' + played.runs + ' scripts, ' + played.steps + ' steps, ' + played.failed + ' failing, in ' +
      played.seconds.toFixed(1) + ' s');
  } catch (error) {
    check(false, String(error && error.stack || error));
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await serve(build);
  const origin = 'http://127.0.0.1:' + server.address().port;
  if (process.argv[3] === 'soak') {
    await soak(origin);
    server.close();
    process.exit(failures === 0 ? 0 : 1);
  }
  const browser = await launch();
  try {
    await surfaceTests(browser, origin);
    await windowScripts(browser, origin);
    if (RANDOM_SCRIPTS > 0) await windowScripts(browser, origin, true, RANDOM_SCRIPTS);
    await desktop(browser, origin);
    await phone(browser, origin);
    await tablet(browser, origin);
    await fractional(browser, origin);
    await sharpOnScreen(browser, origin);
    await accessibility(browser, origin);
    await playByEar(browser, origin);
    await congratulationOnlyOverItsBoard(browser, origin);
    await browserDefaults(browser, origin);
    await singleFile(browser, origin);
    await firstVisit(browser, origin);
    await installable(browser, origin);
    await notices(browser, origin);
    await testOnlyCalls(browser, origin);
    await policy(browser, origin + '/site/index.html', 'the served page');
    await policy(browser, 'file://' + path.join(build, 'zellaro.html'), 'zellaro.html');
  } catch (error) {
    check(false, String(error && error.stack || error));
  } finally {
    await browser.close();
  }
  // The second engine: the play-through and the board as the screen shows it.
  engine = 'Firefox: ';
  let firefox = null;
  try {
    firefox = await launchFirefox();
    await windowScripts(firefox, origin, false);
    if (RANDOM_SCRIPTS > 0) await windowScripts(firefox, origin, false, RANDOM_SCRIPTS);
    await desktop(firefox, origin, false);
    await sharpOnScreen(firefox, origin, false);
  } catch (error) {
    check(false, String(error && error.stack || error));
  } finally {
    if (firefox) await firefox.close();
    server.close();
  }
  writeFigures(build, 'layouts', layoutRows.concat(['', 'Chromium\'s device emulation, 8 x 8 boards, in CSS pixels.']));
  console.log(failures === 0 ? 'browser tests passed' : failures + ' browser checks failed');
  process.exit(failures === 0 ? 0 : 1);
})();
