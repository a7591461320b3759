#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"

namespace zellaro {

// Starts a new game of size boardSize (clamped to 3..8): solution, layout, walls, cages and
// operations. A size or layout missing from a damaged catalogue leaves an empty board with no
// cages; nothing is read outside `layoutLines`.
void NewGame(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random, int boardSize);

// Picks layout k (1..m) of size game.BoardSize at random and reads its walls and cages into the
// freshly reset board. Returns the layout number, or 0 when the catalogue has none.
int LoadLayout(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random);

// Operation for a freshly read cage from the length of its catalogue line and its first two
// solution digits.
[[nodiscard]] TOp ChooseOp(const TGameState& game, const TCage& cage, std::size_t lineLength,
                           RandomSource& random);

}  // namespace zellaro
