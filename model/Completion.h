#pragma once

#include "model/GameState.h"

namespace zellaro {

// True when every cell is filled and every row and column holds 1..n once. Looks only at the
// entries: any filled Latin square counts, whether or not it keeps the clues.
[[nodiscard]] bool IsSolved(const TGameState& game);

}  // namespace zellaro
