#pragma once

#include "model/GameState.h"
#include "model/Random.h"

namespace zellaro {

// Writes the fixed base square of order BoardSize into Solution[1..n][1..n]; depends only on n.
void GenerateSolution(TGameState& game);

// 20 passes of 10 column swaps then 10 row swaps (800 draws); keeps the Latin property.
void ShuffleSolution(TGameState& game, RandomSource& random);

}  // namespace zellaro
