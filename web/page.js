// The page: it builds the window from the layout and texts the program hands over, turns each
// browser event into one call of the session and does what the answer says. It decides nothing.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);

  function start() {
    // Every text, size and number the page shares with the program comes from the program.
    const program = JSON.parse(UTF8ToString(_zl_interface()));
    const texts = program.texts;
    const layout = program.layout;
    const Answer = program.answer;
    const BoardKey = program.boardKey;
    const SelectorInput = program.selectorInput;
    const TextSource = program.textSource;
    const win = byId('window');
    const board = byId('board');
    const boardBox = byId('board-box');
    const size = byId('size');
    const highlight = byId('highlight');
    const dialog = byId('congratulation');
    Module.zellaroCanvas = board;

    document.title = texts.title;
    byId('size-label').textContent = texts.sizeLabel;
    byId('new-game').textContent = texts.newGame;
    byId('hint').textContent = texts.hint;
    byId('highlight-text').textContent = texts.highlight;
    byId('memo').value = texts.rules;
    byId('memo').setAttribute('aria-label', texts.rulesName);
    byId('rules-summary').textContent = texts.rulesDisclosure;
    byId('heading').textContent = texts.title;
    const cells = byId('cells');
    cells.setAttribute('aria-label', texts.boardName);
    byId('congratulation-title').textContent = texts.title;
    byId('congratulation-text').textContent = texts.congratulation;
    byId('congratulation-ok').textContent = texts.ok;
    byId('panel').style.background = layout.panelColour;
    // The browser may bring back a reloaded page's control states; the session starts afresh.
    size.value = String(layout.selectorStart);
    highlight.checked = false;
    size.setAttribute('aria-valuemin', String(layout.smallest));
    size.setAttribute('aria-valuemax', String(layout.largest));
    size.setAttribute('aria-valuenow', size.value);
    // The touch layouts' CSS takes its sizes from the program.
    const rootStyle = document.documentElement.style;
    rootStyle.setProperty('--touch-target', layout.touch.touchTarget + 'px');
    rootStyle.setProperty('--gap', layout.touch.gap + 'px');
    rootStyle.setProperty('--font', layout.touch.fontPixels + 'px');

    // Device pixels per pixel of the drawing: the screen's ratio times the layout's zoom.
    let ratio = 1;
    // The canvas's box in device pixels as laid out.
    let deviceBox = null;

    // The canvas is shown without resampling only when its box is a whole number of device
    // pixels and of CSS pixels too (Chromium composites it in CSS pixels): lengths are multiples
    // of this many device pixels, 3 at a ratio of 1.5, 5 at 1.25, 21 at 2.625. Anything else
    // blends the board's lines into their neighbours.
    function deviceGrain(dpr) {
      for (let grain = 1; grain <= 64; ++grain) {
        if (Math.abs(grain / dpr - Math.round(grain / dpr)) < 1e-6) return grain;
      }
      return 1;
    }

    // The paint area the board is drawn into, in the drawing's pixels; the touch layouts show
    // only the part of it the board covers.
    let area = { width: layout.board.width, height: layout.board.height };
    let zoom = 1;  // CSS pixels per drawing pixel

    // A finger plays where the primary pointer is coarse or once the page is touched.
    const coarse = window.matchMedia('(pointer: coarse)');
    let touched = false;
    const TAP_CLICK_MS = 500;
    const modes = ['desktop', 'portrait', 'landscape'];

    // The program says where the 791 x 583 window is laid out as on the desktop; elsewhere the
    // board spans the width in portrait, or the height in landscape, with the same controls as
    // touch targets beside or below it. Positions and sizes are snapped to runs of device pixels,
    // so that the canvas maps one to one onto the screen.
    function place() {
      const dpr = window.devicePixelRatio || 1;
      const viewWidth = document.documentElement.clientWidth;
      const viewHeight = document.documentElement.clientHeight;
      const grain = deviceGrain(dpr);
      // Down, so that nothing ends beyond the screen.
      const snap = (v) => Math.floor(v * dpr / grain + 1e-6) * grain / dpr;
      const mode = modes[_zl_page_layout(viewWidth, viewHeight, coarse.matches || touched ? 1 : 0)];
      // Coming to a touch layout, the rules start closed: opened, they would take the screen.
      if (mode !== 'desktop' && document.documentElement.dataset.layout !== mode) byId('rules').open = false;
      document.documentElement.dataset.layout = mode;
      document.documentElement.toggleAttribute('data-touch', mode !== 'desktop');
      if (mode === 'desktop') placeWindow(viewWidth, viewHeight, snap);
      else placeTouch(mode, viewWidth, viewHeight, snap, grain / dpr);
      ratio = zoom * dpr;
      // For the tests, which check the screen against the drawing.
      Module.zellaroArea = area;
      Module.zellaroRatio = ratio;
      const canvasBox = { width: parseFloat(board.style.width), height: parseFloat(board.style.height) };
      // The backing store is that box in device pixels; the drawing, a pixel or a few off its own
      // size, leaves them in the board's white margin.
      deviceBox = { width: Math.round(canvasBox.width * dpr), height: Math.round(canvasBox.height * dpr) };
      Module.zellaroDeviceBox = deviceBox;
      placeCells(snap);
      watchRatio(dpr);
    }

    function placeAt(element, left, top, width, height) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    }

    // The desktop window, exactly at its layout, centred on the page.
    function placeWindow(viewWidth, viewHeight, snap) {
      // Edges are snapped, not sizes, so that what ends at the window's edge still ends there.
      const put = (element, r) => placeAt(element, snap(r.left), snap(r.top), snap(r.left + r.width) - snap(r.left),
        snap(r.top + r.height) - snap(r.top));
      area = { width: layout.board.width, height: layout.board.height };
      zoom = 1;
      put(win, { left: 0, top: 0, width: layout.width, height: layout.height });
      win.style.left = snap(_zl_window_origin(viewWidth, viewHeight, layout.width, layout.height, 0)) + 'px';
      win.style.top = snap(_zl_window_origin(viewWidth, viewHeight, layout.width, layout.height, 1)) + 'px';
      win.style.fontSize = layout.fontPixels + 'px';
      const controls = [['panel', layout.panel], ['size-label', layout.sizeLabel], ['spin', layout.spin],
        ['new-game', layout.newGame], ['rules', layout.memo], ['hint', layout.hint], ['highlight-label', layout.highlight]];
      for (const control of controls) put(byId(control[0]), control[1]);
      byId('rules').open = true;
      byId('memo').style.padding = layout.memoMargin + 'px';
      put(boardBox, layout.board);
      placeAt(board, 0, 0, snap(layout.board.width), snap(layout.board.height));
      byId('size-up').textContent = '\u25B2';
      byId('size-down').textContent = '\u25BC';
    }

    // The touch layouts: the board as large as the screen allows, its cells at 8 x 8 no smaller
    // than the numbers of layout.touch say, the margin around it shrinking for that, and the
    // controls in a column below it (portrait) or beside it (landscape). On a tablet the column
    // would leave the board no room, or grow into bars across the screen: the board gives way to
    // it as far as its cells allow, and the column keeps to its widths, centred with the board.
    function placeTouch(mode, viewWidth, viewHeight, snap, grainCss) {
      const touch = layout.touch;
      const portrait = mode === 'portrait';
      const across = portrait ? viewWidth : viewHeight;
      const least = !portrait ? touch.minCell8Landscape : viewWidth < touch.narrowWidth ? touch.minCell8Narrow : touch.minCell8;
      // What the page shows of a square paint area: the board, its frame and one white pixel
      // around it.
      const shownOf = (n, size) => {
        const x0 = _zl_board_bounds(n, size, size, 0) - 1;
        return { size, x0, y0: _zl_board_bounds(n, size, size, 1) - 1, shown: _zl_board_bounds(n, size, size, 2) + 2 - x0,
          cell: _zl_board_geometry(n, size, size, 0) };
      };
      // A paint area whose shown part comes out about the side's size, so that the drawing's pixels
      // are nearly CSS pixels (the view's margins around the board are added to the side), and the
      // zoom that fits that part into the side, less a run of device pixels for the snapping.
      const fit = (n, side) => {
        const probe = Math.max(1, Math.round(side));
        const f = shownOf(n, probe + probe - shownOf(n, probe).shown);
        f.zoom = (side - grainCss) / f.shown;
        return f;
      };
      const cellAt8 = (side) => {
        const f8 = fit(8, side);
        return f8.zoom * f8.cell;
      };
      let margin = touch.maxMargin;
      while (margin > 0 && cellAt8(across - 2 * margin) < least) margin -= 1;
      const left = snap(margin);
      win.style.left = '0px';
      win.style.top = '0px';
      win.style.width = viewWidth + 'px';
      win.style.fontSize = touch.fontPixels + 'px';
      const panel = byId('panel');
      for (const id of ['size-label', 'spin', 'new-game', 'rules', 'hint', 'highlight-label']) {
        const element = byId(id);
        element.style.left = element.style.top = element.style.width = element.style.height = '';
      }
      byId('memo').style.padding = '';
      byId('size-up').textContent = '+';
      byId('size-down').textContent = '\u2212';
      let side = across - 2 * margin;
      let panelWidth;
      if (portrait) {
        panelWidth = snap(Math.min(viewWidth - 2 * left, touch.maxPanelWidth));
        placeAt(panel, 0, 0, panelWidth, 0);
        panel.style.height = 'auto';
        // The rules' summary counts, not its text: a player opens that on purpose.
        const open = byId('rules').open;
        byId('rules').open = false;
        const below = viewHeight - 2 * left - touch.gap - panel.offsetHeight;
        byId('rules').open = open;
        if (below < side && cellAt8(below) >= least) side = below;
      } else {
        const beside = viewWidth - 2 * left - touch.gap - touch.minPanelWidth;
        if (beside < side && cellAt8(beside) >= least) side = beside;
      }
      side = snap(side);
      const f = fit(_zl_board_size(), side);
      zoom = f.zoom;
      area = { width: f.size, height: f.size };
      let boardLeft = left;
      if (portrait) {
        boardLeft = snap((viewWidth - side) / 2);
        placeAt(panel, snap((viewWidth - panelWidth) / 2), left + side + touch.gap, panelWidth, 0);
        panel.style.height = 'auto';
      } else {
        panelWidth = snap(Math.min(viewWidth - side - 2 * left - touch.gap, touch.maxPanelWidth));
        boardLeft = snap((viewWidth - side - touch.gap - panelWidth) / 2);
        placeAt(panel, boardLeft + side + touch.gap, left, panelWidth, viewHeight - 2 * left);
      }
      placeAt(boardBox, boardLeft, left, side, side);
      // Centred in its box; the canvas's margins lie outside it, cut off.
      const inset = (side - f.shown * zoom) / 2;
      placeAt(board, snap(inset - f.x0 * zoom), snap(inset - f.y0 * zoom), snap(f.size * zoom), snap(f.size * zoom));
      win.style.height = portrait ? left + side + touch.gap + panel.offsetHeight + left + 'px' : viewHeight + 'px';
    }

    // Where the browser tells it, the canvas's box in whole device pixels as it is laid out: the
    // backing store is made exactly that size, which the browser then shows without resampling.
    if (typeof ResizeObserver === 'function') {
      const observer = new ResizeObserver((entries) => {
        const size = entries[0].devicePixelContentBoxSize && entries[0].devicePixelContentBoxSize[0];
        if (!size) return;
        const box = { width: size.inlineSize, height: size.blockSize };
        const known = Module.zellaroDeviceBox;
        if (known && known.width === box.width && known.height === box.height) return;
        // An emulated ratio (a test's) reports CSS pixels here; only a box near the one laid out
        // is the screen's.
        if (!deviceBox || Math.abs(box.width - deviceBox.width) > 1 || Math.abs(box.height - deviceBox.height) > 1) return;
        Module.zellaroDeviceBox = box;
        render();
      });
      try {
        observer.observe(board, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.disconnect();  // a browser without that box keeps the whole-pixel CSS size
      }
    }

    let ratioQuery = null;
    function watchRatio(dpr) {
      if (ratioQuery) ratioQuery.removeEventListener('change', repaint);
      ratioQuery = window.matchMedia('(resolution: ' + dpr + 'dppx)');
      ratioQuery.addEventListener('change', repaint);
    }

    function render() {
      _zl_render(area.width, area.height, ratio);
    }

    // A repaint the system asks for only draws.
    function repaint() {
      place();
      render();
    }

    // The board's cells for assistive technology: a grid of elements over the canvas, row by
    // row, named by the program, with the cursor's cell the one Tab reaches.
    let cellElements = [];
    const REPLACED_CELL_MS = 100;
    function cellName(x, y) {
      const length = _zl_cell_name_length(x, y);
      return UTF8ToString(_zl_spoken_text(), length);
    }
    function buildCells() {
      const n = _zl_board_size();
      const hadFocus = cells.contains(document.activeElement);
      cells.replaceChildren();
      cellElements = [];
      for (let y = 1; y <= n; ++y) {
        const row = document.createElement('div');
        row.setAttribute('role', 'row');
        for (let x = 1; x <= n; ++x) {
          const cell = document.createElement('div');
          cell.setAttribute('role', 'gridcell');
          cell.tabIndex = -1;
          cell.dataset.x = String(x);
          cell.dataset.y = String(y);
          row.appendChild(cell);
          cellElements.push(cell);
        }
        cells.appendChild(row);
      }
      place();
      if (hadFocus) cursorCell().focus();
    }
    function cursorCell() {
      return cellElements[_zl_cursor() - 1];
    }
    function placeCells(snap) {
      const n = _zl_board_size();
      const size = _zl_board_geometry(n, area.width, area.height, 0);
      const x0 = _zl_board_geometry(n, area.width, area.height, 1);
      const y0 = _zl_board_geometry(n, area.width, area.height, 2);
      cells.style.left = board.style.left;
      cells.style.top = board.style.top;
      for (const cell of cellElements) {
        cell.style.left = snap((x0 + (cell.dataset.x - 1) * size) * zoom) + 'px';
        cell.style.top = snap((y0 + (cell.dataset.y - 1) * size) * zoom) + 'px';
        cell.style.width = cell.style.height = snap(size * zoom) + 'px';
      }
    }
    // Tells the cells what the last answer changed, and moves the focus with the cursor.
    function updateCells() {
      const count = _zl_cell_changes();
      const list = HEAP32.subarray(_zl_cell_change_list() >> 2, (_zl_cell_change_list() >> 2) + count);
      // Another size names every cell anew; the same size keeps the elements.
      if (cellElements.length !== _zl_board_size() * _zl_board_size()) buildCells();
      for (let i = 0; i < count; ++i) {
        const cell = cellElements[list[i] - 1];
        const name = cellName(Number(cell.dataset.x), Number(cell.dataset.y));
        // A screen reader ignores a focused cell's new name; a new element in its place, named
        // before it takes the focus, is read out in full. The old one goes in a later task, so
        // that the browser tells of the focus first: told of the focused element's removal first,
        // Orca moves its focus to the new one without a word.
        if (cell === document.activeElement) {
          const fresh = cell.cloneNode(false);
          fresh.setAttribute('aria-label', name);
          cell.before(fresh);
          fresh.focus();
          cell.tabIndex = -1;
          setTimeout(() => cell.remove(), REPLACED_CELL_MS);
          cellElements[list[i] - 1] = fresh;
        } else {
          cell.setAttribute('aria-label', name);
        }
      }
      const cursor = cursorCell();
      for (const cell of cellElements) cell.tabIndex = cell === cursor ? 0 : -1;
      if (cells.contains(document.activeElement) && document.activeElement !== cursor) cursor.focus();
    }

    function follow(answer) {
      const said = _zl_take_announcement();
      if (said >= 0) byId('announce').textContent = UTF8ToString(_zl_spoken_text(), said);
      if (answer === Answer.nothing) return;
      // Another size of board lays the touch layouts out anew before it is drawn.
      if (cellElements.length !== _zl_board_size() * _zl_board_size()) buildCells();
      render();
      updateCells();
      if (answer === Answer.redrawAndCongratulate) {
        // After the frame that shows the finished board, if that board is still the one shown.
        requestAnimationFrame(() => setTimeout(() => {
          if (_zl_congratulation_due()) dialog.showModal();
        }, 0));
      }
    }

    // The modifiers held with a key or a wheel turn, packed as the program reads them.
    const held = (event) => (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0);

    // Puts the text into the program's buffer at offset bytes; returns its length there.
    function toBuffer(value, offset) {
      const bytes = new TextEncoder().encode(value).subarray(0, _zl_text_buffer_size() - offset);
      HEAPU8.set(bytes, _zl_text_buffer() + offset);
      return bytes.length;
    }
    // The field's text as last taken; whatever else got in (an input method's text, above all,
    // whose composition cannot be cancelled beforehand) is put back to it.
    let takenText = size.value;
    function takeOrRefuse(event) {
      if (event.isComposing) return;
      const before = toBuffer(takenText, 0);
      const after = toBuffer(size.value, before);
      if (size.value === takenText || _zl_selector_takes_edit(before, after)) {
        takenText = size.value;
      } else {
        size.value = takenText;
      }
    }

    // The field's own text: while an input method composes in it, what it shows is not yet its.
    let composing = false;
    function takenTextInBuffer() {
      return toBuffer(composing ? takenText : size.value, 0);
    }

    function newGame() {
      follow(_zl_new_game_from_text(takenTextInBuffer()));
    }

    function step(steps) {
      const next = _zl_step_size(takenTextInBuffer(), steps);
      if (next === 0) return;
      size.value = takenText = String(next);
      size.setAttribute('aria-valuenow', size.value);
      newGame();
    }

    dialog.addEventListener('close', () => _zl_congratulation_closed());

    // The drawing's pixels are ratio device pixels each, whatever the canvas's box.
    function press(event) {
      const box = board.getBoundingClientRect();
      const dpr = window.devicePixelRatio || 1;
      const x = (event.clientX - box.left) * dpr / ratio;
      const y = (event.clientY - box.top) * dpr / ratio;
      follow(_zl_click(x, y, area.width, area.height));
    }
    board.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      press(event);
    });
    // Every button press counts, as on the desktop: a button pressed while another is held comes
    // as a pointermove whose button is now among those down.
    const buttonBits = [1, 4, 2, 8, 16];
    board.addEventListener('pointermove', (event) => {
      if (event.button >= 0 && (event.buttons & (buttonBits[event.button] || 0)) !== 0) press(event);
    });
    board.addEventListener('contextmenu', (event) => event.preventDefault());
    // A middle button would start scrolling.
    board.addEventListener('mousedown', (event) => event.preventDefault());

    byId('new-game').addEventListener('click', newGame);
    byId('hint').addEventListener('click', () => {
      follow(_zl_hint());
    });
    cells.addEventListener('keydown', (event) => {
      const key = BoardKey[event.key];
      if (key !== undefined && _zl_is_bare(held(event))) {
        event.preventDefault();
        follow(_zl_board_key(key));
      } else if ([...event.key].length === 1 && _zl_is_typed(held(event))) {
        follow(_zl_board_letter(toBuffer(event.key, 0)));
      }
    });
    // A screen reader's browse mode moves the focus to the cell it reads: the cursor follows.
    cells.addEventListener('focusin', (event) => {
      follow(_zl_set_board_focus(1));
      const cell = event.target.closest('[role="gridcell"]');
      if (cell) follow(_zl_focus_cell(Number(cell.dataset.x), Number(cell.dataset.y)));
    });
    cells.addEventListener('focusout', (event) => {
      if (!cells.contains(event.relatedTarget)) follow(_zl_set_board_focus(0));
    });
    // An assistive technology's press; a pointer never reaches the cells.
    cells.addEventListener('click', (event) => {
      const cell = event.target.closest('[role="gridcell"]');
      if (cell) follow(_zl_press_cell(Number(cell.dataset.x), Number(cell.dataset.y)));
    });
    highlight.addEventListener('change', () => follow(_zl_set_highlight(highlight.checked ? 1 : 0)));

    // A short tone, as the desktop's beep for refused typing; made only once a key asked for it.
    let audio = null;
    function refuse(source) {
      if (!_zl_refusal_beeps(source) || typeof AudioContext !== 'function') return;
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    }
    const sourceOf = (inputType) => inputType === 'insertCompositionText' ? TextSource.composed
      : inputType === 'insertFromPaste' || inputType === 'insertFromPasteAsQuotation' ? TextSource.pasted
        : inputType === 'insertFromDrop' ? TextSource.dropped
          : inputType === 'deleteByCut' ? TextSource.cut : TextSource.typed;

    // Only deletions get into the field; the session's rule decides what else beeps.
    size.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'deleteContentForward' && event.inputType !== 'deleteContentBackward') {
        event.preventDefault();
        refuse(sourceOf(event.inputType));
      }
    });
    size.addEventListener('drop', (event) => event.preventDefault());
    size.addEventListener('input', takeOrRefuse);
    // A composition's text is never taken, nor what it replaced: cancelled over a selection, it
    // would otherwise leave the field empty.
    size.addEventListener('compositionstart', () => { composing = true; });
    size.addEventListener('compositionend', (event) => {
      composing = false;
      if (event.data) refuse(TextSource.composed);
      size.value = takenText;
    });
    size.addEventListener('keydown', (event) => {
      const input = SelectorInput[event.key];
      if (input === undefined) return;
      const steps = _zl_selector_steps(input, held(event));
      // What the selector leaves alone (Alt's and Meta's keys) is the browser's.
      if (steps === 0 && !_zl_is_typed(held(event))) return;
      event.preventDefault();
      if (steps !== 0) step(steps);
    });
    size.addEventListener('wheel', (event) => {
      const steps = _zl_selector_steps(event.deltaY < 0 ? SelectorInput.WheelUp : SelectorInput.WheelDown, held(event));
      if (steps !== 0) {
        event.preventDefault();
        step(steps);
      }
    }, { passive: false });

    // A held arrow steps by the session's rule: it pauses while the pointer is off the arrow and
    // ends when the button is let go, the capture is lost, or the page loses the focus or is hidden.
    let repeatTimer = 0;
    let heldArrow = null;
    function followRepeat(steps) {
      if (steps !== 0) step(steps);
      clearTimeout(repeatTimer);
      const next = _zl_spin_next_ms();
      repeatTimer = next >= 0 ? setTimeout(() => followRepeat(_zl_spin_tick()), next) : 0;
    }
    function letGo() {
      _zl_spin_end();
      clearTimeout(repeatTimer);
      repeatTimer = 0;
      heldArrow = null;
    }
    // (No destructuring here: Emscripten's optimiser cannot parse it in a loop head.)
    for (const arrowStep of [{ id: 'size-up', steps: 1 }, { id: 'size-down', steps: -1 }]) {
      const arrow = byId(arrowStep.id);
      const hold = (event) => {
        letGo();
        heldArrow = arrow;
        arrow.setPointerCapture(event.pointerId);
        followRepeat(_zl_spin_press(arrowStep.steps));
      };
      arrow.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        if (event.button === 0) hold(event);
      });
      // Captured, the pointer's moves come here wherever it is. A button pressed or let go while
      // another is held comes as a move too: the left button's own press and release start and
      // end the hold, whatever the other buttons do, as on the desktop.
      arrow.addEventListener('pointermove', (event) => {
        const leftDown = (event.buttons & 1) !== 0;
        if (heldArrow !== arrow) {
          if (event.button === 0 && leftDown) hold(event);
          return;
        }
        if (!leftDown) {
          letGo();
          return;
        }
        const box = arrow.getBoundingClientRect();
        _zl_spin_over(event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top &&
          event.clientY < box.bottom ? 1 : 0);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        arrow.addEventListener(type, () => { if (heldArrow === arrow) letGo(); });
      }
      arrow.addEventListener('contextmenu', (event) => event.preventDefault());
    }
    window.addEventListener('blur', letGo);
    document.addEventListener('visibilitychange', () => { if (document.hidden) letGo(); });

    // The rules stay editable, on their lines: no line break is typed, and pasted or dropped
    // text comes in on one line.
    const memo = byId('memo');
    function oneLine(value) {
      let result = '';
      // In pieces that fit the program's buffer (a UTF-16 unit takes at most three bytes of
      // UTF-8), never splitting a CR LF or a surrogate pair.
      for (let start = 0; start < value.length;) {
        let end = Math.min(value.length, start + Math.floor(_zl_text_buffer_size() / 3));
        if (end < value.length && /[\r\uD800-\uDBFF]/.test(value[end - 1])) end -= 1;
        const bytes = new TextEncoder().encode(value.slice(start, end));
        HEAPU8.set(bytes, _zl_text_buffer());
        result += UTF8ToString(_zl_text_buffer(), _zl_one_line(bytes.length));
        start = end;
      }
      return result;
    }
    function insertOnOneLine(value) {
      memo.setRangeText(oneLine(value), memo.selectionStart, memo.selectionEnd, 'end');
    }
    // Pasted and dropped text comes in as it is unless it holds a line break; paste itself is
    // never refused. Where the browser does not hand the text to beforeinput, the paste event
    // before it has it.
    let pasted = '';
    memo.addEventListener('paste', (event) => {
      pasted = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    });
    memo.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        return;
      }
      if (event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop') return;
      const value = event.data !== null && event.data !== undefined ? event.data
        : event.dataTransfer ? event.dataTransfer.getData('text/plain') : pasted;
      if (!/[\r\n\u2028\u2029]/.test(value)) return;
      event.preventDefault();
      insertOnOneLine(value);
    });

    // Enter deals a new game wherever the focus is, before the focused control sees it; with a
    // modifier it does nothing, not even press the focused button. Esc has no window to close in
    // a browser and does nothing.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || dialog.open || event.isComposing) return;
      event.preventDefault();
      if (_zl_is_bare(held(event))) newGame();
    }, true);

    window.addEventListener('resize', repaint);
    coarse.addEventListener('change', repaint);
    // The first touch brings the touch layout once the tap is done, after the click it makes
    // (or a moment later, when it makes none), so that the tap lands where it was aimed.
    window.addEventListener('pointerup', (event) => {
      if (event.pointerType !== 'touch' || touched) return;
      touched = true;
      let timer = 0;
      const relayout = () => {
        window.removeEventListener('click', afterClick, true);
        clearTimeout(timer);
        repaint();
      };
      const afterClick = () => setTimeout(relayout, 0);
      window.addEventListener('click', afterClick, true);
      timer = setTimeout(relayout, TAP_CLICK_MS);
    }, true);

    // A test can replay a game from its seed, given as #seed=N.
    const seed = /^#seed=(\d{1,15})$/.exec(location.hash);
    _zl_start(seed ? 1 : 0, seed ? Number(seed[1]) : 0);
    place();
    follow(_zl_shown(takenTextInBuffer()));
    win.style.visibility = 'visible';
    highlight.focus();
    Module.zellaroReady = performance.now();
    document.documentElement.classList.add('ready');
  }

  // Called by start.js once the program is ready.
  Module.zellaroStart = start;
})();
