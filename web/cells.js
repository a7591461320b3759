// The board's cells for assistive technology: a grid of elements over the canvas, row by row,
// named by the program, with the cursor's cell the one Tab reaches. The page makes one and hands
// it the program's answers.
Module.zellaroCells = function (grid, nameOf) {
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
    // the cursor; focused: the window says the cursor's cell holds the focus now.
    update(renamed, focused) {
      // The cells keep their elements: a screen reader's focus stays on the cell it is on, and
      // what a step changed comes as the announcement (a screen reader ignores the new name of a
      // focused cell, and reads it when it comes back to the cell).
      for (const index of renamed) {
        const cell = elements[index - 1];
        cell.setAttribute('aria-label', nameOf(Number(cell.dataset.x), Number(cell.dataset.y)));
      }
      for (const cell of elements) cell.tabIndex = cell === cells.cursorCell() ? 0 : -1;
      if (focused && document.activeElement !== cells.cursorCell()) {
        cells.cursorCell().focus();
      }
    },
  };
  return cells;
};
