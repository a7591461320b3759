// The board's cells for assistive technology: a grid of elements over the canvas, row by row,
// named by the program, with the cursor's cell the one Tab reaches. The page makes one and hands
// it the program's answers.
Module.zellaroCells = function (grid, nameOf) {
  // A screen reader reads a focused cell's replacement once the browser told of its focus.
  const REPLACED_CELL_MS = 100;
  let elements = [];
  let cursor = 1;
  const cells = {
    // While the cells are made anew the board keeps the focus, whatever the elements do.
    rebuilding: false,
    size: 0,
    cursorCell: () => elements[cursor - 1],
    setCursor: (index) => { cursor = index; },
    // Makes the cells of an n x n board; placed (by `place`) before the cursor's takes the focus.
    build(n, place) {
      const hadFocus = grid.contains(document.activeElement);
      cells.rebuilding = true;
      cells.size = n;
      grid.replaceChildren();
      elements = [];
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
          elements.push(cell);
        }
        grid.appendChild(row);
      }
      place();
      if (hadFocus) cells.cursorCell().focus();
      cells.rebuilding = false;
    },
    // Each cell over the square a click steps it in.
    place(boxes, placeAt) {
      elements.forEach((cell, index) => { if (boxes[index]) placeAt(cell, boxes[index]); });
    },
    // Tells the cells what an answer renamed (indices from 1), and keeps the one Tab reaches at
    // the cursor; focused: the cursor's cell is to hold the focus where the board has it.
    update(renamed, focused) {
      for (const index of renamed) {
        const cell = elements[index - 1];
        const name = nameOf(Number(cell.dataset.x), Number(cell.dataset.y));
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
          elements[index - 1] = fresh;
        } else {
          cell.setAttribute('aria-label', name);
        }
      }
      for (const cell of elements) cell.tabIndex = cell === cells.cursorCell() ? 0 : -1;
      if (focused && grid.contains(document.activeElement) && document.activeElement !== cells.cursorCell()) {
        cells.cursorCell().focus();
      }
    },
  };
  return cells;
};
