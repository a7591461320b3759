#pragma once

#include "model/GameState.h"

namespace zellaro {

// Number of Latin squares of order game.BoardSize that keep every clue of Cages[1..CageCount]
// (clue values taken from game.Solution), counting stops at `limit`; limit 2 tells a unique
// puzzle from an ambiguous one. A quotient clue holds only for exact division, a difference
// keeps its sign. Cells in no cage take any digit their row and column allow. A cage with a
// cell off the board, or fewer cells than its operation reads, makes the count 0, as do a
// board size outside 1..11 and a limit below 1.
[[nodiscard]] int CountSolutions(const TGameState& game, int limit);

}  // namespace zellaro
