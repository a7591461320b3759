#pragma once

#include <optional>

#include "model/GameState.h"
#include "model/Random.h"

namespace zellaro {

// Steps cell (x, y) through empty, 1, ..., n, empty. Cells outside the board are ignored.
void CycleCell(TGameState& game, int x, int y);

// Sets one empty or wrong cell, chosen uniformly, to its solution digit, and returns that cell;
// does nothing unless at least two such cells remain, so the last one is always the player's.
std::optional<TCell> GiveHint(TGameState& game, RandomSource& random);

}  // namespace zellaro
