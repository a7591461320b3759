#include "model/Actions.h"

namespace zellaro {

namespace {

// Empty or wrong: the cells a hint may fill.
bool NeedsHint(const TGameState& game, int x, int y) {
  return At(game.Solution, x, y) > 0 && At(game.Entries, x, y) != At(game.Solution, x, y);
}

}  // namespace

void CycleCell(TGameState& game, int x, int y) {
  if (!IsOnBoard(game, {x, y})) {
    return;
  }
  if (At(game.Solution, x, y) <= 0) {
    return;
  }
  std::int32_t& entry = At(game.Entries, x, y);
  entry = entry + 1 > game.BoardSize ? 0 : entry + 1;
}

std::optional<TCell> GiveHint(TGameState& game, RandomSource& random) {
  const int n = game.BoardSize;
  if (!IsBoardSize(n)) {
    return std::nullopt;
  }
  int open = 0;
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      open += NeedsHint(game, x, y) ? 1 : 0;
    }
  }
  // Two, not one: the last open or wrong cell is always left to the player.
  if (open <= 1) {
    return std::nullopt;
  }
  // Whole random positions, rejecting settled ones: every open cell is equally likely.
  for (;;) {
    const int x = random.Random(n) + 1;
    const int y = random.Random(n) + 1;
    if (NeedsHint(game, x, y)) {
      At(game.Entries, x, y) = At(game.Solution, x, y);
      return TCell{x, y};
    }
  }
}

}  // namespace zellaro
