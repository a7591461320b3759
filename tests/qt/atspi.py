#!/usr/bin/python3
"""Reads and plays the running game through AT-SPI, as a screen reader does: the board's table
and its cells' names, a press through a cell's action, and the keyboard with the events it
sends. Keys go in through xdotool. Exits non-zero with the failed check."""

import json
import math
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import cages  # noqa: E402

CELL_NAME = cages.NAME
# The window's texts, as CMake wrote them from session/Texts.h.
with open(os.path.join(os.environ["ZELLARO_TEXTS"], "texts.json"), encoding="utf-8") as texts_file:
    TEXTS = json.load(texts_file)
failures = []
events = []


STARTED = time.monotonic()


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what + " (%.1f s)" % (time.monotonic() - STARTED))
    if not ok:
        failures.append(what)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.05)


def wait_for(found, seconds=10):
    """Pumps events until found() is true or the time is up; a loaded machine is slow, not different."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if found():
            return True
        pump(0.05)
    return found()


def find(root, predicate, depth=0):
    if root is None or depth > 12:
        return None
    if predicate(root):
        return root
    for i in range(root.childCount):
        found = find(root.getChildAtIndex(i), predicate, depth + 1)
        if found is not None:
            return found
    return None


def application():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Zellaro":
                return app
        time.sleep(0.1)
    return None


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRoleName()
    except Exception:  # the source may be gone already
        name, role = "", ""
    # A notification's hiding before its next text is no announcement.
    if event.type.startswith("object:state-changed:showing") and not event.detail1:
        return
    events.append((event.type, role, name))


def events_since(start, kind, role):
    return [name for (kind_, role_, name) in events[start:] if kind_.startswith(kind) and role_ == role]


def main():
    app = application()
    check(app is not None, "the application Zellaro is on the bus")
    if app is None:
        return
    pyatspi.Registry.registerEventListener(on_event, "focus:", "object:state-changed:focused",
                                           "object:property-change:accessible-name",
                                           "object:state-changed:showing")
    pump(0.5)

    board = find(app, lambda o: o.getRoleName() == "table")
    check(board is not None and board.name == TEXTS["BoardName"], "the board is a table named %s" % TEXTS["BoardName"])
    if board is None:
        return
    # Without a table interface: Orca would read a whole row on every change of row.
    check("Table" not in pyatspi.listInterfaces(board) and board.childCount == 36, "6 x 6 cells, row by row")
    names_ok = True
    for row in range(6):
        for column in range(6):
            cell = cell_at(board, 6, row, column)
            match = CELL_NAME.match(cell.name) if cell is not None else None
            if match is None or match.group("row") != str(row + 1) or match.group("column") != str(column + 1) \
                    or match.group("entry") != TEXTS["EmptyEntry"] or cages.cage_of(match) is None \
                    or cell.getRoleName() != "table cell":
                names_ok = False
                print("     cell", row, column, cell.name if cell else None)
    check(names_ok, "every cell is named by its row, its column, 'leer' and its cage")

    spin = find(app, lambda o: o.getRoleName() == "spin button")
    check(spin is not None and spin.name == TEXTS["SizeFieldName"] and spin.name != board.name,
          "the size field is named %s, not as the board" % TEXTS["SizeFieldName"])
    rules = find(app, lambda o: o.name == TEXTS["RulesName"])
    check(rules is not None and rules.getState().contains(pyatspi.STATE_EDITABLE), "the rules text is named and editable")

    # A press through the cell's action steps it, its new name is sent, and its new entry alone is
    # announced.
    cell = cell_at(board, 6, 1, 2)
    action = cell.queryAction()
    check(action.nActions == 2 and action.getName(0) == "Press" and action.getName(1) == "SetFocus",
          "a cell's actions are Press and SetFocus")
    start = len(events)
    action.doAction(0)
    renamed = wait_for(lambda: any(n.startswith(cages.place_text(3, 2) + ", 1, ") for n in
                                   events_since(start, "object:property-change:accessible-name", "table cell")))
    cell = cell_at(board, 6, 1, 2)
    check(cell.name.startswith(cages.place_text(3, 2) + ", 1, "), "the press stepped the cell: " + cell.name)
    check(renamed, "the name change was sent")
    check(wait_for(lambda: announced(start)) and announced(start) == ["1"], "the press says its entry: %s" % announced(start))

    # The keyboard: Tab from the size field reaches the board and focuses the cursor's cell.
    def focuses(start, wanted):
        return wait_for(lambda: any(wanted(n) for n in events_since(start, "object:state-changed:focused", "table cell")))

    start = len(events)
    key("Tab", "Tab", "Tab")
    wait_for(lambda: events_since(start, "object:state-changed:focused", "spin button"))
    start = len(events)
    key("Tab")
    check(focuses(start, lambda n: n.startswith(cages.place_text(3, 2) + ", ")), "Tab reaches the board at the cursor's cell")
    start = len(events)
    key("Right")
    check(focuses(start, lambda n: n.startswith(cages.place_text(4, 2) + ", ")), "Right focuses the next cell")
    start = len(events)
    key("space")
    check(wait_for(lambda: announced(start)) and announced(start) == ["1"], "Space says the new entry: %s" % announced(start))
    check(cell_at(board, 6, 1, 3).name.startswith(cages.place_text(4, 2) + ", 1, "), "Space steps the cell")
    check(not events_since(start, "object:state-changed:focused", "table cell"), "the focus stays where it is")
    start = len(events)
    key("Up", "Up")
    check(wait_for(lambda: announced(start)) and announced(start) == [TEXTS["Edge"]],
          "Up at the edge says so: %s" % announced(start))

    # A hint is a notification that starts showing with the filled cell's name.
    start = len(events)
    key("shift+Tab", "shift+Tab")
    wait_for(lambda: events_since(start, "object:state-changed:focused", "push button"))
    start = len(events)
    key("space")
    wait_for(lambda: events_since(start, "object:state-changed:showing", "notification"))
    pump(0.2)
    shown = events_since(start, "object:state-changed:showing", "notification")
    check(len(shown) == 1 and CELL_NAME.match(shown[0] or "") is not None, "the hint is announced: %s" % shown)

    play_by_ear(app)


def cell_at(board, n, row, column):
    return board.getChildAtIndex(row * n + column)


def names_of(board, n):
    return [cell_at(board, n, row, column).name for row in range(n) for column in range(n)]


def announced(start):
    pump(0.2)
    return events_since(start, "object:state-changed:showing", "notification")


def play_by_ear(app):
    """A whole game as a blind player plays it: the cages rebuilt from the cells' names alone, the
    puzzle solved, its digits entered through the cells' Press, the box and every cell said right."""
    board = find(app, lambda o: o.getRoleName() == "table")
    new_game = find(app, lambda o: o.getRoleName() == "push button" and o.name == TEXTS["NewGameButton"])
    # A board whose clues allow more than one square cannot be told right from its texts alone.
    for _ in range(30):
        start = len(events)
        new_game.queryAction().doAction(0)
        wait_for(lambda: announced(start))
        said = announced(start)
        n = math.isqrt(board.childCount)
        check(said == [cages.filled("NewBoardFormat", button=TEXTS["NewGameButton"], size=n)],
              "a new board is announced with its size: %s" % said)
        parsed = cages.parse_names(names_of(board, n))
        solutions = cages.solve(parsed)
        if len(solutions) == 1:
            break
    check(len(solutions) == 1, "a board with one solution came within 30 deals")
    if len(solutions) != 1:
        return
    highlight = find(app, lambda o: o.getRoleName() == "check box")
    highlight.queryAction().doAction(0)
    check(wait_for(lambda: highlight.getState().contains(pyatspi.STATE_CHECKED)), "%s is on" % TEXTS["HighlightBox"])

    # Z, S and B on the focused board say its row, column and cage from what its cells say.
    start = len(events)
    cell_at(board, n, 2, 1).queryAction().doAction(1)  # SetFocus
    check(wait_for(lambda: any(n.startswith(cages.place_text(2, 3) + ", ") for n in
                               events_since(start, "object:state-changed:focused", "table cell"))),
          "SetFocus on a cell focuses it, and the cursor with it")
    pump(0.3)
    def entries(cells):
        return ", ".join(cages.entry_text(parsed.entries[cell]) for cell in cells)

    for letter, wanted in (("z", cages.filled("RowReadingFormat", row=3, entries=entries((x, 3) for x in range(1, n + 1)))),
                           ("s", cages.filled("ColumnReadingFormat", column=2,
                                              entries=entries((2, y) for y in range(1, n + 1))))):
        start = len(events)
        key(letter)
        wait_for(lambda: announced(start))
        check(announced(start) == [wanted], "%s says %r: %s" % (letter.upper(), wanted, announced(start)))
    start = len(events)
    key("b")
    wait_for(lambda: announced(start))
    said = announced(start)
    cage = next(cage for cage in parsed.cages.values() if (2, 3) in cage["cells"])
    check(len(said) == 1 and said[0].startswith(cages.cage_title(cage["value"], cage["sign"], cage["count"]) + ": ")
          and all((cages.place_text(x, y) + ", ") in said[0] for (x, y) in cage["cells"]),
          "B says the cage with its cells: %s" % said)

    for (x, y), count in sorted(cages.presses(parsed, solutions[0]).items()):
        for _ in range(count):
            cell_at(board, n, y - 1, x - 1).queryAction().doAction(0)
    box = wait_for(lambda: find(app, lambda o: o.getRoleName() == "alert") is not None)
    check(box, "the solved board is congratulated")
    after = cages.parse_names(names_of(board, n))
    check(all(after.right.values()) and after.entries == solutions[0], "every cell says it is right")
    if box:
        ok = find(find(app, lambda o: o.getRoleName() == "alert"), lambda o: o.getRoleName() == "push button")
        ok.queryAction().doAction(0)
        check(wait_for(lambda: find(app, lambda o: o.getRoleName() == "alert") is None), "OK closes the box")


main()
print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
