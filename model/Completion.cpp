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

bool CheckColumn(const TGameState& game, int x) {
  LineCheck check;
  for (int y = 1; y <= game.BoardSize; ++y) {
    check.Mark(At(game.Entries, x, y));
  }
  return check.AllMarked(game.BoardSize);
}

bool CheckRow(const TGameState& game, int y) {
  LineCheck check;
  for (int x = 1; x <= game.BoardSize; ++x) {
    check.Mark(At(game.Entries, x, y));
  }
  return check.AllMarked(game.BoardSize);
}

}  // namespace

bool IsSolved(const TGameState& game) {
  const int n = game.BoardSize;
  if (!IsBoardSize(n)) {
    return false;
  }
  bool solved = true;
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      solved = solved && At(game.Entries, x, y) > 0;
    }
  }
  // n cells filling n slots: all marked means each digit exactly once.
  for (int x = 1; solved && x <= n; ++x) {
    solved = CheckColumn(game, x);
  }
  for (int y = 1; solved && y <= n; ++y) {
    solved = CheckRow(game, y);
  }
  return solved;
}

}  // namespace zellaro
