#include "model/Actions.h"

namespace zellaro {

namespace {

bool OnBoard(const TGameState& game, int x, int y) {
  return x >= 1 && x <= game.BoardSize && y >= 1 && y <= game.BoardSize && game.BoardSize < kGridLimit;
}

// Empty or wrong: the cells a hint may fill.
bool NeedsHint(const TGameState& game, std::size_t x, std::size_t y) {
  return game.Solution[x][y] > 0 && game.Entries[x][y] != game.Solution[x][y];
}

}  // namespace

void CycleCell(TGameState& game, int x, int y) {
  if (!OnBoard(game, x, y)) {
    return;
  }
  const auto cx = static_cast<std::size_t>(x);
  const auto cy = static_cast<std::size_t>(y);
  if (game.Solution[cx][cy] <= 0) {
    return;
  }
  auto& entry = game.Entries[cx][cy];
  entry = entry + 1 > game.BoardSize ? 0 : entry + 1;
}

void GiveHint(TGameState& game, RandomSource& random) {
  const int n = game.BoardSize;
  if (n < 1 || n >= kGridLimit) {
    return;
  }
  const auto size = static_cast<std::size_t>(n);
  int open = 0;
  for (std::size_t x = 1; x <= size; ++x) {
    for (std::size_t y = 1; y <= size; ++y) {
      open += NeedsHint(game, x, y) ? 1 : 0;
    }
  }
  // Two, not one: the last open or wrong cell is always left to the player.
  if (open <= 1) {
    return;
  }
  // Whole random positions, rejecting settled ones: every open cell is equally likely.
  for (;;) {
    const auto x = static_cast<std::size_t>(random.Random(n)) + 1;
    const auto y = static_cast<std::size_t>(random.Random(n)) + 1;
    if (NeedsHint(game, x, y)) {
      game.Entries[x][y] = game.Solution[x][y];
      return;
    }
  }
}

}  // namespace zellaro
