#include "model/Completion.h"

namespace zellaro {

namespace {

// A seen-buffer of slots 1..8, cleared per line.
class LineCheck {
 public:
  void Mark(std::int32_t digit) {
    if (digit >= 1 && digit <= kMaxBoardSize) {
      seen_[static_cast<std::size_t>(digit)] = true;
    }
  }
  [[nodiscard]] bool AllMarked(int n) const {
    for (int d = 1; d <= n; ++d) {
      if (!seen_[static_cast<std::size_t>(d)]) {
        return false;
      }
    }
    return true;
  }

 private:
  std::array<bool, kMaxBoardSize + 1> seen_{};
};

bool CheckColumn(const TGameState& game, std::size_t x) {
  LineCheck check;
  for (std::size_t y = 1; y <= static_cast<std::size_t>(game.BoardSize); ++y) {
    check.Mark(game.Entries[x][y]);
  }
  return check.AllMarked(game.BoardSize);
}

bool CheckRow(const TGameState& game, std::size_t y) {
  LineCheck check;
  for (std::size_t x = 1; x <= static_cast<std::size_t>(game.BoardSize); ++x) {
    check.Mark(game.Entries[x][y]);
  }
  return check.AllMarked(game.BoardSize);
}

}  // namespace

bool IsSolved(const TGameState& game) {
  const int n = game.BoardSize;
  if (n < 1 || n > kMaxBoardSize) {
    return false;
  }
  const auto size = static_cast<std::size_t>(n);
  bool solved = true;
  for (std::size_t x = 1; x <= size; ++x) {
    for (std::size_t y = 1; y <= size; ++y) {
      solved = solved && game.Entries[x][y] > 0;
    }
  }
  // n cells filling n slots: all marked means each digit exactly once.
  for (std::size_t x = 1; solved && x <= size; ++x) {
    solved = CheckColumn(game, x);
  }
  for (std::size_t y = 1; solved && y <= size; ++y) {
    solved = CheckRow(game, y);
  }
  return solved;
}

}  // namespace zellaro
