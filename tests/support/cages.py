#!/usr/bin/python3
"""Solves a board from what its cells say to a screen reader, as a blind player must: every cell
names its place, its entry and its cage, with the clue and the clue cell's place. Nothing else of
the game is read.

As a module: parse_names(names) and solve(board). As a program, for tests in other languages: a
JSON list of cell names on standard input; a JSON object on standard output with "size",
"solutions" (1, or 2 for a board with more than one), "solution", rows of digits, and "presses",
rows of how often to press each cell to get there.

A name is read by the patterns of session/Texts.h, from the texts.json the build writes into the
folder ZELLARO_TEXTS names."""

import json
import os
import re
import sys

with open(os.path.join(os.environ["ZELLARO_TEXTS"], "texts.json"), encoding="utf-8") as _texts_file:
    _TEXTS = json.load(_texts_file)


def filled(format_name, **values):
    """One of the texts' patterns with each {name} filled in."""
    return re.sub(r"\{(\w+)\}", lambda m: str(values[m.group(1)]), _TEXTS[format_name])


def place_text(x, y):
    """Where the names say cell (x, y) is: "Zeile Y, Spalte X"."""
    return filled("PlaceFormat", row=y, column=x)


def entry_text(entry):
    return str(entry) if entry else _TEXTS["EmptyEntry"]


def cage_title(value, sign, count):
    return filled("CageFormat" if count != 1 else "OneCellCageFormat", clue="%d%s" % (value, sign), cells=count)


def shaped(format_name, **parts):
    """A regular expression for one of the texts' patterns: its words as they stand, each {name}
    the expression given for it."""
    return re.sub(r"\\\{(\w+)\\\}", lambda m: parts[m.group(1)], re.escape(_TEXTS[format_name]))


def place(row, column):
    return shaped("PlaceFormat", row=row, column=column)


def _clue(value, sign):
    return r"(?P<%s>-?\d+)(?P<%s>[-+*:]?)" % (value, sign)


NAME = re.compile(
    "^" + place(r"(?P<row>\d+)", r"(?P<column>\d+)") + ", (?P<entry>" + re.escape(_TEXTS["EmptyEntry"]) + r"|\d+)"
    + "(?P<right>, " + re.escape(_TEXTS["RightEntry"]) + ")?"
    + "(?:, (?:" + shaped("CageFormat", clue=_clue("value", "sign"), cells=r"(?P<count>\d+)")
    + "|" + shaped("OneCellCageFormat", clue=_clue("value1", "sign1"))
    + ")(?: " + shaped("ClueCellFormat", place=place(r"(?P<clue_row>\d+)", r"(?P<clue_column>\d+)")) + ")?)?$")


def cage_of(match):
    """The clue's value and sign and the cage's size a name tells; None without a cage."""
    if match.group("value") is not None:
        return int(match.group("value")), match.group("sign"), int(match.group("count"))
    if match.group("value1") is not None:
        return int(match.group("value1")), match.group("sign1"), 1
    return None


class Board:
    def __init__(self, size, cages, entries, right):
        self.size = size
        self.cages = cages  # clue cell (x, y) -> {"value", "sign", "cells": [(x, y), ...] clue cell first}
        self.entries = entries  # (x, y) -> digit, 0 when empty
        self.right = right  # (x, y) -> the cell says it is right


def parse_names(names):
    """Cages, entries and correctness from the cells' names; raises ValueError on a name that says
    something else or a cage whose cells disagree with its clue cell."""
    cells = {}
    for name in names:
        match = NAME.match(name)
        if match is None:
            raise ValueError("not a cell's name: %r" % name)
        y, x = int(match.group("row")), int(match.group("column"))
        cells[(x, y)] = match
    size = round(len(cells) ** 0.5)
    if size * size != len(cells) or set(cells) != {(x, y) for x in range(1, size + 1) for y in range(1, size + 1)}:
        raise ValueError("the names do not cover a square board")
    cages = {}
    for (x, y), match in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
        told = cage_of(match)
        if told is None:
            raise ValueError("cell %d, %d names no cage" % (x, y))
        clue = (int(match.group("clue_column")), int(match.group("clue_row"))) if match.group("clue_row") else (x, y)
        cage = cages.setdefault(clue, {"value": told[0], "sign": told[1], "count": told[2], "cells": []})
        if (cage["value"], cage["sign"], cage["count"]) != told:
            raise ValueError("cell %d, %d disagrees with its clue cell" % (x, y))
        if (x, y) == clue:
            cage["cells"].insert(0, (x, y))
        else:
            cage["cells"].append((x, y))
    for clue, cage in cages.items():
        if cage["cells"][0] != clue or len(cage["cells"]) != cage["count"]:
            raise ValueError("the cage of %s has %d cells, not %d" % (clue, len(cage["cells"]), cage["count"]))
    entries = {cell: 0 if m.group("entry") == _TEXTS["EmptyEntry"] else int(m.group("entry")) for cell, m in cells.items()}
    right = {cell: m.group("right") is not None for cell, m in cells.items()}
    return Board(size, cages, entries, right)


def _keeps(cage, digits):
    value, sign = cage["value"], cage["sign"]
    if sign == "":
        return digits[0] == value
    if sign == "+":
        return sum(digits) == value
    if sign == "*":
        product = 1
        for d in digits:
            product *= d
        return product == value
    if sign == "-":
        return digits[0] - digits[1] == value
    return digits[1] != 0 and digits[0] == value * digits[1]  # ":" holds for exact division only


def _tuples(cage, size, prefix=()):
    if len(prefix) == len(cage["cells"]):
        if _keeps(cage, prefix):
            yield prefix
        return
    for d in range(1, size + 1):
        yield from _tuples(cage, size, prefix + (d,))


def solve(board, limit=2):
    """Up to `limit` Latin squares that keep every clue, each as {(x, y): digit}."""
    n = board.size
    options = {clue: list(_tuples(cage, n)) for clue, cage in board.cages.items()}
    rows = [0] * (n + 1)
    columns = [0] * (n + 1)
    grid = {}
    found = []

    def fits(cells, digits):
        used_rows = {}
        used_columns = {}
        for (x, y), d in zip(cells, digits):
            bit = 1 << d
            if rows[y] & bit or columns[x] & bit or used_rows.get(y, 0) & bit or used_columns.get(x, 0) & bit:
                return False
            used_rows[y] = used_rows.get(y, 0) | bit
            used_columns[x] = used_columns.get(x, 0) | bit
        return True

    def search(left):
        if len(found) >= limit:
            return
        if not left:
            found.append(dict(grid))
            return
        # The cage with the fewest digits that still fit goes first.
        best, best_fits = None, None
        for clue in left:
            cells = board.cages[clue]["cells"]
            fitting = [t for t in options[clue] if fits(cells, t)]
            if best is None or len(fitting) < len(best_fits):
                best, best_fits = clue, fitting
                if not fitting:
                    return
        cells = board.cages[best]["cells"]
        rest = [clue for clue in left if clue != best]
        for digits in best_fits:
            for (x, y), d in zip(cells, digits):
                rows[y] |= 1 << d
                columns[x] |= 1 << d
                grid[(x, y)] = d
            search(rest)
            for (x, y), d in zip(cells, digits):
                rows[y] &= ~(1 << d)
                columns[x] &= ~(1 << d)
                del grid[(x, y)]
            if len(found) >= limit:
                return

    search(list(board.cages))
    return found


def presses(board, solution):
    """How often to press each cell to step its entry to the solution's digit (n + 1 steps go
    round from empty back to empty)."""
    return {cell: (digit - board.entries[cell]) % (board.size + 1) for cell, digit in solution.items()}


def main():
    board = parse_names(json.load(sys.stdin))
    solutions = solve(board)
    answer = {"size": board.size, "solutions": len(solutions)}
    if solutions:
        counts = presses(board, solutions[0])
        side = range(1, board.size + 1)
        answer["solution"] = [[solutions[0][(x, y)] for x in side] for y in side]
        answer["presses"] = [[counts[(x, y)] for x in side] for y in side]
    json.dump(answer, sys.stdout)
    print()


if __name__ == "__main__":
    main()
