#pragma once

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

// Chance that a cage of `cells` cells keeps its clue when two of its cells on one row or column
// exchange their digits: three- and four-cell cages only add or multiply; a two-cell cage gets
// a difference or a quotient, which the exchange changes, three times in eight.
[[nodiscard]] double BlindChance(int cells);

// Chance that two given rows and two given columns of a game's solution meet in an intercalate
// (`a b / b a`): the base square's intercalates over all row pairs times column pairs, since the
// shuffle moves whole rows and columns.
[[nodiscard]] double IntercalateDensity(int n);

// Weighted count of the places where an intercalate of the solution would survive every clue:
// two cages holding one row pair each (or one column pair each) on the same two columns (rows),
// weighted by BlindChance of both, plus each 2 x 2 cage. Needs no games, so the layout search
// can compare two layouts without noise.
[[nodiscard]] double AlignedPairs(const TLayout& layout);

// Expected number of surviving intercalates of a game: AlignedPairs times IntercalateDensity.
// The unique share follows about exp(-score).
[[nodiscard]] double IntercalateScore(const TLayout& layout);

}  // namespace zellaro::catalogue
