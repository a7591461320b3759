// The page: it builds the window from the layout and texts the program hands over, turns each
// browser event into one call of the session and does what the answer says. What the window does
// is the session's; the page decides only what a browser adds: which events make an input, when a
// finger plays (a coarse pointer, or once the page is touched), and how a layout is shown (the
// arrows' glyphs, the rules open or closed).
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);

  // The first game, dealt, and what the program hands over at start: the rules and the inputs'
  // names. (The page's fixed texts, sizes and numbers are the program's, put in by the build.)
  function deal() {
    // A test can replay a game from its seed, given as #seed=N.
    const seed = /^#seed=(\d{1,15})$/.exec(location.hash);
    _zl_start(seed ? 1 : 0, seed ? Number(seed[1]) : 0);
    return JSON.parse(UTF8ToString(_zl_interface()));
  }

  function start(program) {
    // The window's inputs by name, as the program numbers them.
    const numbered = (names) => {
      const numbers = {};
      names.forEach((name, index) => { numbers[name] = index; });
      return numbers;
    };
    const Control = numbered(program.input.controls);
    const Kind = numbered(program.input.kinds);
    const Key = numbered(program.input.keys);
    const Source = numbered(program.input.sources);
    const Button = numbered(program.input.buttons);
    const win = byId('window');
    const board = byId('board');
    const boardBox = byId('board-box');
    const size = byId('size');
    const highlight = byId('highlight');
    const dialog = byId('congratulation');
    const cells = byId('cells');
    Module.zellaroCanvas = board;
    byId('memo').value = program.rules;
    // The browser may bring back a reloaded page's control states; the session starts afresh.
    size.value = size.defaultValue;
    highlight.checked = false;

    // Device pixels per pixel of the drawing: the screen's ratio times the layout's zoom.
    let ratio = 1;
    // The canvas's box in device pixels as laid out.
    let deviceBox = null;
    // The paint area the board is drawn into, in the drawing's pixels; the touch layouts show
    // only the part of it the board covers.
    let area = { width: 0, height: 0 };

    // A finger plays where the primary pointer is coarse or once the page is touched.
    const coarse = window.matchMedia('(pointer: coarse)');
    let touched = false;
    const TAP_CLICK_MS = 500;
    // The modal box hides the status line from a screen reader: the last step's entry is read
    // out first.
    const ANNOUNCED_MS = 400;
    const modes = ['desktop', 'portrait', 'landscape'];

    function placeAt(element, box) {
      element.style.left = box[0] + 'px';
      element.style.top = box[1] + 'px';
      element.style.width = box[2] + 'px';
      element.style.height = box[3] < 0 ? 'auto' : box[3] + 'px';
    }

    // The program says where everything goes: the 791 x 583 window as on the desktop, or the
    // touch layouts, whose panel it asks to be measured first. The page only sets the layout's
    // presentation (the font, the arrows' glyphs, the rules open or closed) and applies.
    function place() {
      const dpr = window.devicePixelRatio || 1;
      const viewWidth = document.documentElement.clientWidth;
      const viewHeight = document.documentElement.clientHeight;
      const finger = coarse.matches || touched ? 1 : 0;
      const placed = (closed, height) => JSON.parse(UTF8ToString(_zl_place(viewWidth, viewHeight, dpr, finger, closed, height)));
      let plan = placed(-1, -1);
      const mode = modes[plan.mode];
      const rules = byId('rules');
      const panel = byId('panel');
      // Coming to a touch layout, the rules start closed: opened, they would take the screen.
      if (mode !== 'desktop' && document.documentElement.dataset.layout !== mode) rules.open = false;
      document.documentElement.dataset.layout = mode;
      document.documentElement.toggleAttribute('data-touch', mode !== 'desktop');
      const desktop = mode === 'desktop';
      byId('size-up').textContent = desktop ? '\u25B2' : '+';
      byId('size-down').textContent = desktop ? '\u25BC' : '\u2212';
      if (desktop) rules.open = true;
      if (plan.measure !== undefined) {
        placeAt(panel, [0, 0, plan.measure, -1]);
        const open = rules.open;
        rules.open = false;
        const closed = panel.offsetHeight;
        rules.open = open;
        plan = placed(closed, panel.offsetHeight);
      }
      placeAt(win, plan.window);
      placeAt(panel, plan.panel);
      for (const id of Object.keys(plan.controls)) {
        if (desktop) placeAt(byId(id), plan.controls[id]);
        else byId(id).style.left = byId(id).style.top = byId(id).style.width = byId(id).style.height = '';
      }
      placeAt(boardBox, plan.boardBox);
      placeAt(board, plan.canvas);
      area = { width: plan.area[0], height: plan.area[1] };
      ratio = plan.zoom * dpr;
      // The backing store is the canvas's box in device pixels; the drawing, a pixel or a few off
      // its own size, leaves them in the board's white margin.
      deviceBox = { width: Math.round(plan.canvas[2] * dpr), height: Math.round(plan.canvas[3] * dpr) };
      Module.zellaroDeviceBox = deviceBox;
      cells.style.left = board.style.left;
      cells.style.top = board.style.top;
      grid.place(plan.cells, placeAt);
      watchRatio(dpr);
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

    // The board's cells for assistive technology (cells.js).
    const grid = Module.zellaroCells(cells, (x, y) => UTF8ToString(_zl_cell_name(x, y)));
    const cursorCell = grid.cursorCell;

    // The page's elements for the window's controls, and back.
    // The panel and the label are no controls, but presses land there too; a control's area is
    // more than its element where the control is (the check box's text, the board's canvas).
    const controls = [['board', cells, boardBox], ['selector', size], ['selectorUp', byId('size-up')],
      ['selectorDown', byId('size-down')], ['newGame', byId('new-game')], ['hint', byId('hint')],
      ['highlight', highlight, byId('highlight-label')], ['rules', byId('memo')], ['congratulation', dialog],
      ['label', byId('size-label')], ['panel', byId('panel')]];
    function controlOf(element) {
      // (No destructuring here: Emscripten's optimiser cannot parse it in a loop head.)
      for (const entry of controls) if (element && (entry[2] || entry[1]).contains(element)) return Control[entry[0]];
      return element && win.contains(element) ? Control.window : Control.none;
    }
    function elementOf(name) {
      if (name === 'board') return cursorCell() || cells;
      const found = controls.find((entry) => entry[0] === name);
      return found ? found[1] : null;
    }

    // The modifiers held with a key or a wheel turn, packed as the program reads them.
    const held = (event) => (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0);

    // Hands one input to the program and does what it answers. `input` names what differs from
    // nothing: control, kind, key, character, held, text, source, button, x, y, w, h, delta, cell.
    let repeatTimer = 0;
    // While the page moves the focus itself, as an answer says or back to where one put it.
    let answering = false;
    function send(input) {
      const bytes = new TextEncoder().encode(input.text || '');
      HEAPU8.set(bytes, _zl_text(bytes.length));
      const cell = input.cell || [0, 0];
      const selection = input.control === Control.selector ? [size.selectionStart || 0, size.selectionEnd || 0] : [0, 0];
      const answer = JSON.parse(UTF8ToString(_zl_input(input.control, input.kind, input.key || 0,
        input.character || 0, input.held || 0, input.source || 0, input.button || 0, input.x || 0, input.y || 0,
        input.w || 0, input.h || 0, input.delta || 0, cell[0], cell[1], selection[0], selection[1])));
      // (A page cannot close its tab: "end" has nothing to do here.)
      apply(answer);
      return answer;
    }

    // A live region speaks only a change of its text: the same text again (a second step at the
    // edge) comes with a no-break space, or without the one it had.
    function announce(text) {
      const status = byId('announce');
      status.textContent = status.textContent === text ? text + '\u00a0' : text;
    }

    function apply(answer) {
      if (answer.say !== undefined) announce(answer.say);
      if (answer.size !== undefined) {
        size.value = answer.size;
        size.setSelectionRange(answer.caret, answer.caret);
        size.setAttribute('aria-valuenow', answer.size);
      }
      if (answer.checked !== undefined) highlight.checked = answer.checked === 1;
      if (answer.beep) beep();
      if (answer.stop) {
        clearTimeout(repeatTimer);
        repeatTimer = 0;
      }
      if (answer.timer !== undefined) {
        clearTimeout(repeatTimer);
        repeatTimer = setTimeout(() => send({ control: Control.repeatTimer, kind: Kind.tick }), answer.timer);
      }
      if (answer.cursor !== undefined) grid.setCursor(answer.cursor);
      if (answer.redraw) {
        // Another size of board lays the touch layouts out anew before it is drawn.
        if (answer.n !== grid.size) grid.build(answer.n, place);
        render();
      }
      if (answer.redraw || answer.cell) grid.update(answer.renamed, answer.cell > 0);
      if (answer.focus !== undefined) {
        const element = elementOf(answer.focus);
        if (element && document.activeElement !== element) {
          answering = true;
          element.focus();
          answering = false;
        }
        if (answer.selectAll) size.select();
      }
      // After the frame that shows the finished board.
      if (answer.afterPaint) {
        const wait = answer.say !== undefined ? ANNOUNCED_MS : 0;
        requestAnimationFrame(() => setTimeout(() => send({ control: Control.window, kind: Kind.painted }), wait));
      }
      if (answer.congratulate) {
        // What the status line said is old once the box has gone; it would be read out again.
        byId('announce').textContent = '';
        // The box itself takes the focus first, so that a screen reader reads its caption and
        // text (Firefox takes the page out from under the focused cell, and Orca would land in
        // the box without a word for it); its button follows.
        dialog.showModal();
        dialog.focus();
        setTimeout(() => { if (dialog.open) byId('congratulation-ok').focus(); }, ANNOUNCED_MS);
      }
    }
    // While the box itself has the focus, Enter and Space press its button, as they would once
    // the button has it.
    dialog.addEventListener('keydown', (event) => {
      if (event.target === dialog && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        byId('congratulation-ok').click();
      }
    });
    // Orca takes the focus that the closed box hands back to the cell without a word (the box's
    // button it was on is gone by then), so the status line names the cell.
    dialog.addEventListener('close', () => {
      send({ control: Control.congratulation, kind: Kind.closed });
      const cell = cursorCell();
      if (cell && document.activeElement === cell) announce(cell.getAttribute('aria-label'));
    });

    // Every press is the window's, wherever it lands; the board and the arrows tell theirs from
    // their pointer events. The browser's own handling of a press (the caret, a button pushed)
    // goes on only in the control that holds the focus once the answer is applied, so that it
    // moves the focus nowhere else; the back, forward and middle buttons' doings never do. While
    // the congratulation is open a press anywhere is the box's, and only its button's goes on.
    const ok = byId('congratulation-ok');
    document.addEventListener('mousedown', (event) => {
      const control = dialog.open ? Control.congratulation : controlOf(event.target);
      if (control === Control.board || control === Control.selectorUp || control === Control.selectorDown) {
        event.preventDefault();
        return;
      }
      const answer = send({ control, kind: Kind.press, button: buttonOf(event.button) });
      const own = dialog.open ? event.target === ok : controlOf(document.activeElement) === control;
      if (answer.handled || !own || event.button === 1 || event.button > 2) event.preventDefault();
    }, true);
    // Releases too: the middle one's would paste the system's selection into the field.
    document.addEventListener('mouseup', (event) => {
      const control = dialog.open ? Control.congratulation : controlOf(event.target);
      if (control === Control.board || control === Control.selectorUp || control === Control.selectorDown) return;
      if (send({ control, kind: Kind.release, button: buttonOf(event.button) }).handled) event.preventDefault();
    }, true);
    for (const type of ['pointerup', 'mouseup', 'auxclick']) {
      document.addEventListener(type, (event) => {
        if (event.button > 2) event.preventDefault();
      }, true);
    }
    // Where no mouseup comes (a press the page cancelled), the middle release would paste the
    // system's selection where the focus is. A button pressed or let go while another is held
    // comes as a pointermove that names it, with no mousedown or mouseup: it is the window's as
    // theirs are, and the browser's own press would move the focus, its release go back or forward.
    document.addEventListener('pointerup', (event) => event.button === 1 && event.preventDefault(), true);
    document.addEventListener('pointermove', (event) => {
      const kind = changed(event);
      if (kind === null) return;
      event.preventDefault();
      const control = dialog.open ? Control.congratulation : controlOf(event.target);
      if (control !== Control.board && control !== Control.selectorUp && control !== Control.selectorDown) {
        send({ control, kind, button: buttonOf(event.button) });
      }
    }, true);
    document.addEventListener('contextmenu', (event) => event.preventDefault(), true);
    // The label names the field; a click on it is a click on the panel.
    byId('size-label').addEventListener('click', (event) => event.preventDefault());

    // A short tone, as the desktop's beep; made only once a key asked for it.
    let audio = null;
    function beep() {
      if (typeof AudioContext !== 'function') return;
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    }

    // Every key goes to the window before the focused control sees it; keys of an input
    // method's composition are the input method's.
    document.addEventListener('keydown', (event) => {
      if (event.isComposing) return;
      const key = Key[event.key] !== undefined ? Key[event.key]
        : /^[a-zA-Z0-9]$/.test(event.key) ? Key.Character : Key.Other;
      const answer = send({ control: controlOf(document.activeElement), kind: Kind.key, key,
        character: key === Key.Character ? event.key.toUpperCase().charCodeAt(0) : 0, held: held(event),
        text: [...event.key].length === 1 ? event.key : '' });
      if (answer.handled) event.preventDefault();
    }, true);

    // What the field's own editing would bring in besides the keys; what it brings in regardless
    // (a composition, which cannot be refused beforehand) is put back.
    const sourceOf = (inputType) => inputType.startsWith('insertComposition') ? Source.composed
      : inputType.startsWith('insertFromPaste') ? Source.pasted
        : inputType === 'insertFromDrop' ? Source.dropped
          : inputType === 'deleteByCut' ? Source.cut
            : inputType.startsWith('delete') ? Source.control : Source.typed;
    size.addEventListener('beforeinput', (event) => {
      // A composition cannot be refused beforehand, nor a deletion without its key be told
      // apart from the text it leaves: both are asked of the window once they are done.
      if (event.inputType === 'insertCompositionText' || event.inputType === 'deleteContentBackward' ||
        event.inputType === 'deleteContentForward') return;
      const answer = send({ control: Control.selector, kind: Kind.edit, source: sourceOf(event.inputType), text: event.data || '' });
      if (answer.handled) event.preventDefault();
    });
    size.addEventListener('input', (event) => {
      if (!event.isComposing) send({ control: Control.selector, kind: Kind.edit, source: Source.control, text: size.value });
    });
    size.addEventListener('compositionend', (event) => {
      send({ control: Control.selector, kind: Kind.edit, source: Source.composed, text: event.data || '' });
    });
    size.addEventListener('drop', (event) => event.preventDefault());
    size.addEventListener('wheel', (event) => {
      const answer = send({ control: Control.selector, kind: Kind.wheel, delta: event.deltaY < 0 ? 1 : -1, held: held(event) });
      if (answer.handled) event.preventDefault();
    }, { passive: false });

    // The pointer's buttons, as the program names them.
    const buttonOf = (button) => button === 0 ? Button.left : button === 1 ? Button.middle : button === 2 ? Button.right : Button.other;
    // A button pressed or let go while another is held comes as a pointermove whose button is the
    // one that changed.
    const buttonBits = [1, 4, 2, 8, 16];
    const changed = (event) => event.button >= 0 && event.type === 'pointermove'
      ? ((event.buttons & (buttonBits[event.button] || 0)) !== 0 ? Kind.press : Kind.release) : null;

    // The drawing's pixels are ratio device pixels each, whatever the canvas's box.
    function boardPress(event) {
      const box = board.getBoundingClientRect();
      const dpr = window.devicePixelRatio || 1;
      send({ control: Control.board, kind: Kind.press, button: buttonOf(event.button),
        x: (event.clientX - box.left) * dpr / ratio, y: (event.clientY - box.top) * dpr / ratio, w: area.width, h: area.height });
    }
    board.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      boardPress(event);
    });
    board.addEventListener('pointermove', (event) => {
      if (changed(event) === Kind.press) boardPress(event);
    });

    // The arrows: each captures the pointer it was pressed with, so that its moves and its
    // release come there wherever it goes.
    for (const name of ['selectorUp', 'selectorDown']) {
      const arrow = elementOf(name);
      const over = (event) => {
        const box = arrow.getBoundingClientRect();
        return event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom;
      };
      arrow.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        arrow.setPointerCapture(event.pointerId);
        send({ control: Control[name], kind: Kind.press, button: buttonOf(event.button) });
      });
      arrow.addEventListener('pointermove', (event) => {
        const kind = changed(event);
        if (kind !== null) send({ control: Control[name], kind, button: buttonOf(event.button) });
        else if (event.buttons !== 0) send({ control: over(event) ? Control[name] : Control.none, kind: Kind.move });
      });
      // Chromium focuses the arrow on a second button pressed while the first is held: the first
      // press's cancelled pointerdown keeps the second's mousedown from the page, which could
      // have cancelled it. The focus goes back to where the answers had put it.
      arrow.addEventListener('focus', (event) => {
        answering = true;
        if (event.relatedTarget) event.relatedTarget.focus();
        else arrow.blur();
        answering = false;
      });
      arrow.addEventListener('pointerup', (event) => send({ control: Control[name], kind: Kind.release, button: buttonOf(event.button) }));
      for (const type of ['pointercancel', 'lostpointercapture']) {
        arrow.addEventListener(type, () => send({ control: Control[name], kind: Kind.release, button: Button.left }));
      }
    }
    window.addEventListener('blur', () => send({ control: Control.window, kind: Kind.inactive }));
    window.addEventListener('focus', () => send({ control: Control.window, kind: Kind.active }));
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) send({ control: Control.window, kind: Kind.hidden });
    });

    byId('new-game').addEventListener('click', () => send({ control: Control.newGame, kind: Kind.activate }));
    byId('hint').addEventListener('click', () => send({ control: Control.hint, kind: Kind.activate }));
    highlight.addEventListener('change', () => send({ control: Control.highlight, kind: Kind.activate }));

    // The focus, as the window keeps it: the board is one control however many cells it has, and
    // the selector one with its arrows.
    const spin = byId('spin');
    // The rules' disclosure of the touch layouts takes the focus, but it is the panel's.
    const isControl = (control) => control !== Control.none && control !== Control.window &&
      control !== Control.panel && control !== Control.label;
    const groupOf = (element) => cells.contains(element) ? cells : spin.contains(element) ? spin : element;
    win.addEventListener('focusin', (event) => {
      if (grid.rebuilding) return;
      const control = controlOf(event.target);
      // A screen reader's browse mode moves the focus to the cell it reads: the cursor follows,
      // as it does where a screen reader asks the board to focus a cell, the cursor's own cell
      // too when it comes from another control, unless the page moved it there itself.
      const cell = event.target.closest('[role="gridcell"]');
      const from = event.relatedTarget;
      if (cell && (cell !== cursorCell() || !answering && from && !cells.contains(from))) {
        send({ control, kind: Kind.cellFocus, cell: [Number(cell.dataset.x), Number(cell.dataset.y)] });
      }
      const group = groupOf(event.target);
      if (isControl(control) && !(event.relatedTarget && group.contains(event.relatedTarget))) {
        send({ control, kind: Kind.focusIn });
      }
    });
    win.addEventListener('focusout', (event) => {
      if (grid.rebuilding) return;
      const control = controlOf(event.target);
      const group = groupOf(event.target);
      if (isControl(control) && !(event.relatedTarget && group.contains(event.relatedTarget))) {
        send({ control, kind: Kind.focusOut });
      }
    });
    // An assistive technology's press; a pointer never reaches the cells.
    cells.addEventListener('click', (event) => {
      const cell = event.target.closest('[role="gridcell"]');
      if (cell) send({ control: Control.board, kind: Kind.cellPress, cell: [Number(cell.dataset.x), Number(cell.dataset.y)] });
    });

    // The rules stay editable, on their lines: what is pasted or dropped goes in as the window
    // says, and a line break that came without its key (a phone's keyboard) is the window's too.
    const memo = byId('memo');
    let pasted = '';
    memo.addEventListener('paste', (event) => {
      pasted = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    });
    // A composition cannot be refused beforehand: once it is done, what the window answers takes
    // the place of what it left.
    memo.addEventListener('compositionend', (event) => {
      const text = event.data || '';
      const answer = send({ control: Control.rules, kind: Kind.edit, source: Source.composed, text });
      if (answer.insert !== undefined) memo.setRangeText(answer.insert, memo.selectionEnd - text.length, memo.selectionEnd, 'end');
    });
    memo.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        if (send({ control: Control.rules, kind: Kind.text, text: '\n' }).handled) event.preventDefault();
        return;
      }
      if (event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop') return;
      const value = event.data !== null && event.data !== undefined ? event.data
        : event.dataTransfer ? event.dataTransfer.getData('text/plain') : pasted;
      const answer = send({ control: Control.rules, kind: Kind.edit,
        source: event.inputType === 'insertFromDrop' ? Source.dropped : Source.pasted, text: value });
      if (answer.insert === undefined) return;
      event.preventDefault();
      memo.setRangeText(answer.insert, memo.selectionStart, memo.selectionEnd, 'end');
    });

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

    win.style.visibility = 'visible';
    // The first game's answer makes its cells and then places the page, once: a placement
    // before it would lay the page out a second time, without the cells.
    send({ control: Control.window, kind: Kind.shown });
    document.documentElement.classList.add('ready');
  }

  // Called by start.js once the program is ready; settles once the first board is drawn. Each
  // step is a task of its own, so that a slow phone's browser is never held up long at a time:
  // the program instantiated, the first deal, then the window's events, cells, placement and first
  // drawing together, since no event may come before the board it acts on.
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
  Module.zellaroStart = () => nextTask().then(deal).then((program) => nextTask().then(() => start(program)));
})();
