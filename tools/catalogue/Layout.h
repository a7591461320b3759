#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"

namespace zellaro::catalogue {

using TCageCells = std::vector<TCell>;

// A board coordinate or count as an index into the tool's vectors.
[[nodiscard]] inline std::size_t Idx(int i) {
  return static_cast<std::size_t>(i);
}

// One layout as the generator works on it: its cages, each cell list starting with the clue cell.
struct TLayout {
  int Size = 0;
  int Number = 0;
  std::vector<TCageCells> Cages;
  bool Fixed = false;  // one of the two worked examples: never changed
};

// How many cages of 1, 2, 3 and 4 cells a layout holds (index 0 unused).
using TMix = std::array<int, kMaxCageCells + 1>;

// Cage-size counts of a layout.
[[nodiscard]] TMix MixOf(const TLayout& layout);

// The cages as sets of (x, y) cells: equal for two layouts with the same cages in any order.
[[nodiscard]] std::set<std::set<std::pair<int, int>>> CellSets(const TLayout& layout);

// Cage number (1-based, in layout order) of every cell, indexed [x][y].
[[nodiscard]] TGrid OwnerGrid(const TLayout& layout);

// Puts every generated cage into its written form: clue cell (topmost, then leftmost) first, the
// rest in reading order, cages ordered by clue column then row, as the worked examples are.
void Normalise(TLayout& layout);

// The catalogue lines of one layout: header, n row-wall lines, n column-wall lines (derived from
// the cages) and one line per cage.
[[nodiscard]] TLayoutLines FormatLayout(const TLayout& layout);

// The whole catalogue text for layouts grouped by size; each size's layouts are written in the
// order given.
[[nodiscard]] TLayoutLines FormatCatalogue(const std::vector<std::vector<TLayout>>& layoutsBySize);

// Reads layout "[n-k" of a catalogue back into cages (walls are ignored); none if absent.
[[nodiscard]] std::optional<TLayout> ReadLayout(const TLayoutLines& lines, int n, int k);

// A random tiling of the n x n board with exactly mix[s] cages of s cells; none when the
// search gives up.
[[nodiscard]] std::optional<TLayout> RandomTiling(int n, const TMix& mix, RandomSource& random);

// A random tiling of just `region` (cells of an n x n board) with exactly mix[s] cages of s
// cells, in the order found; none when there is none or the search gives up.
[[nodiscard]] std::optional<std::vector<TCageCells>> RandomRegionTiling(int n, const TCageCells& region,
                                                                        const TMix& mix,
                                                                        RandomSource& random);

}  // namespace zellaro::catalogue
