#pragma once

#include <functional>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"

namespace zellaro {

// What NewGame needs from the window, so the model stays free of window code.
struct TNewGameServices {
  std::function<int()> SizeSelectorValue;  // read once the guard is taken
  std::function<void()> Paint;             // run before NewGame returns
};

// Starts a new game: solution, layout, walls, cages and operations. Ignored while one is
// already being built (`generating`). A size or layout missing from a damaged catalogue
// leaves an empty board with no cages; nothing is read outside `layoutLines`.
void NewGame(TGameState& game, const TLayoutLines& layoutLines, bool& generating, RandomSource& random,
             const TNewGameServices& services);

// Picks layout k (1..m) of size game.BoardSize at random and reads its walls and cages into the
// freshly reset board. Returns the layout number, or 0 when the catalogue has none.
int LoadLayout(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random);

// Operation for a freshly read cage from the length of its catalogue line and its first two
// solution digits.
[[nodiscard]] std::int32_t ChooseOp(const TGameState& game, const TCage& cage, std::size_t lineLength,
                                    RandomSource& random);

}  // namespace zellaro
