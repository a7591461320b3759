#!/usr/bin/python3
"""Reads and plays the running game through AT-SPI, as a screen reader does: the board's table
and its cells' names, a press through a cell's action, and the keyboard with the events it
sends. Keys go in through xdotool. Exits non-zero with the failed check."""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CELL_NAME = re.compile(r"^Zeile (\d), Spalte (\d)(, Block \S+ aus \d Feld(?:ern)?)?, (leer|\d)(, richtig)?$")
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
    check(board is not None and board.name == "Spielfeld", "the board is a table named Spielfeld")
    if board is None:
        return
    table = board.queryTable()
    check(table.nRows == 6 and table.nColumns == 6 and board.childCount == 36, "6 x 6 cells")
    names_ok = True
    clue_cells = 0
    for row in range(6):
        for column in range(6):
            cell = table.getAccessibleAt(row, column)
            match = CELL_NAME.match(cell.name) if cell is not None else None
            if match is None or match.group(1) != str(row + 1) or match.group(2) != str(column + 1) \
                    or match.group(4) != "leer" or cell.getRoleName() != "table cell":
                names_ok = False
                print("     cell", row, column, cell.name if cell else None)
            elif match.group(3):
                clue_cells += 1
            if table.getRowAtIndex(row * 6 + column) != row or table.getColumnAtIndex(row * 6 + column) != column:
                names_ok = False
    check(names_ok, "every cell is named by its row, its column and 'leer'")
    check(clue_cells >= 6, "the clue cells name their cage (%d)" % clue_cells)

    spin = find(app, lambda o: o.getRoleName() == "spin button")
    check(spin is not None and spin.name == "Spielfeld", "the size field is named Spielfeld")
    rules = find(app, lambda o: o.name == "Spielregeln")
    check(rules is not None and rules.getState().contains(pyatspi.STATE_EDITABLE), "the rules text is named and editable")

    # A press through the cell's action steps it, and its new name is sent.
    cell = table.getAccessibleAt(1, 2)
    action = cell.queryAction()
    check(action.nActions == 1 and action.getName(0) == "Press", "a cell has one action, Press")
    start = len(events)
    action.doAction(0)
    renamed = wait_for(lambda: any(n.endswith(", 1") for n in
                                   events_since(start, "object:property-change:accessible-name", "table cell")))
    cell = table.getAccessibleAt(1, 2)
    check(cell.name.startswith("Zeile 2, Spalte 3") and cell.name.endswith(", 1"), "the press stepped the cell: " + cell.name)
    check(renamed, "the name change was sent")

    # The keyboard: Tab from the size field reaches the board and focuses the cursor's cell.
    def focuses(start, wanted):
        return wait_for(lambda: any(wanted(n) for n in events_since(start, "object:state-changed:focused", "table cell")))

    start = len(events)
    key("Tab", "Tab", "Tab")
    wait_for(lambda: events_since(start, "object:state-changed:focused", "spin button"))
    start = len(events)
    key("Tab")
    check(focuses(start, lambda n: n.startswith("Zeile 2, Spalte 3")), "Tab reaches the board at the cursor's cell")
    start = len(events)
    key("Right")
    check(focuses(start, lambda n: n.startswith("Zeile 2, Spalte 4")), "Right focuses the next cell")
    start = len(events)
    key("space")
    check(focuses(start, lambda n: n.startswith("Zeile 2, Spalte 4") and n.endswith(", 1")),
          "Space steps the cell and its new self takes the focus")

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


main()
print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
