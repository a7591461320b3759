// Feeds arbitrary bytes to the game as catalogue text and checks that every new game of every
// size stays inside the bounds the rest of the program relies on. When the validator accepts
// the text, every game must also be a proper puzzle: a validator that lets a broken layout pass
// shows up here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/NewGame.h"
#include "model/Random.h"
#include "model/Validator.h"
#include "tests/support/LatinSquare.h"

namespace {

using zellaro::TGameState;
using zellaro::TGrid;

[[noreturn]] void Fail(const char* what, int n) {
  std::fprintf(stderr, "catalogue fuzz: %s (board size %d)\n", what, n);
  std::abort();
}

void Expect(bool holds, const char* what, int n) {
  if (!holds) {
    Fail(what, n);
  }
}

std::size_t Index(int i) {
  return static_cast<std::size_t>(i);
}

// A wall grid only holds 0 and 1, and a 1 only in a line 1..n at a digit position 0..9.
bool WallsInside(const TGrid& walls, int n) {
  for (int line = 0; line < zellaro::kGridLimit; ++line) {
    for (int digit = 0; digit < zellaro::kGridLimit; ++digit) {
      const int value = zellaro::At(walls, line, digit);
      if (value != 0 && (value != 1 || line < 1 || line > n || digit > 9)) {
        return false;
      }
    }
  }
  return true;
}

bool OpFits(const TGameState& game, const zellaro::TCage& cage) {
  switch (cage.CellCount()) {
    case 1: return cage.Op == zellaro::opSingle;
    case 2: {
      const int s1 = zellaro::At(game.Solution, cage.X1, cage.Y1);
      const int s2 = zellaro::At(game.Solution, cage.X2, cage.Y2);
      return (cage.Op >= zellaro::opAdd2 && cage.Op <= zellaro::opMul2) ||
             (cage.Op == zellaro::opDiv2 && s2 != 0 && s1 % s2 == 0);
    }
    case 3: return cage.Op == zellaro::opAdd3 || cage.Op == zellaro::opMul3;
    case 4: return cage.Op == zellaro::opAdd4 || cage.Op == zellaro::opMul4;
    default: return false;
  }
}

void CheckCages(const TGameState& game, int n) {
  Expect(game.CageCount >= 0 && game.CageCount <= zellaro::kMaxCages, "cage count outside 0..40", n);
  for (int c = 1; c <= zellaro::kMaxCages; ++c) {
    const zellaro::TCage& cage = game.Cages[Index(c)];
    if (c > game.CageCount) {
      Expect(cage == zellaro::TCage{}, "cage record past the count is not cleared", n);
      continue;
    }
    const int count = cage.CellCount();
    Expect(count >= 1, "cage without a cell", n);
    for (int k = 1; k <= zellaro::kMaxCageCells; ++k) {
      const zellaro::TCell cell = cage.Cell(k);
      if (k <= count) {
        Expect(cell.X >= 1 && cell.X <= n && cell.Y >= 1 && cell.Y <= n, "cage cell off the board", n);
      } else {
        Expect(cell == zellaro::TCell{}, "cage cell after the last one is not (0, 0)", n);
      }
    }
    Expect(OpFits(game, cage), "operation does not fit the cage", n);
  }
}

void CheckGame(const TGameState& game, int n) {
  Expect(game.BoardSize == n, "board size differs from the selector", n);
  Expect(zellaro::testing::IsLatinSquare(game.Solution, n), "solution is not a Latin square", n);
  for (const auto& column : game.Entries) {
    for (const int entry : column) {
      Expect(entry == 0, "entries not empty after a new game", n);
    }
  }
  Expect(WallsInside(game.RightWalls, n), "right wall outside the grid", n);
  Expect(WallsInside(game.BottomWalls, n), "bottom wall outside the grid", n);
  CheckCages(game, n);
}

// Cage number of every cell, 0 where none; false when a cell lies in two cages.
bool CageMap(const TGameState& game, TGrid& owner) {
  owner = {};
  for (int c = 1; c <= game.CageCount; ++c) {
    const zellaro::TCage& cage = game.Cages[Index(c)];
    for (int k = 1; k <= cage.CellCount(); ++k) {
      int& slot = zellaro::At(owner, cage.Cell(k).X, cage.Cell(k).Y);
      if (slot != 0) {
        return false;
      }
      slot = c;
    }
  }
  return true;
}

// Every cell of a cage reaches the first one through cells of the same cage.
bool Connected(const zellaro::TCage& cage) {
  const int count = cage.CellCount();
  std::array<bool, zellaro::kMaxCageCells + 1> reached{};
  reached[1] = true;
  for (int round = 0; round < count; ++round) {
    for (int a = 1; a <= count; ++a) {
      for (int b = 1; b <= count; ++b) {
        const zellaro::TCell p = cage.Cell(a);
        const zellaro::TCell q = cage.Cell(b);
        if (reached[Index(a)] && std::abs(p.X - q.X) + std::abs(p.Y - q.Y) == 1) {
          reached[Index(b)] = true;
        }
      }
    }
  }
  for (int k = 1; k <= count; ++k) {
    if (!reached[Index(k)]) {
      return false;
    }
  }
  return true;
}

// What a layout the validator accepted must give: cages covering the board once, each
// connected with its clue cell topmost then leftmost, and walls exactly between cages.
void CheckPuzzle(const TGameState& game, int n) {
  TGrid owner{};
  Expect(game.CageCount >= 1, "accepted catalogue gave a board without cages", n);
  Expect(CageMap(game, owner), "accepted catalogue has a cell in two cages", n);
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      Expect(zellaro::At(owner, x, y) != 0, "accepted catalogue leaves a cell without a cage", n);
    }
  }
  for (int c = 1; c <= game.CageCount; ++c) {
    const zellaro::TCage& cage = game.Cages[Index(c)];
    Expect(Connected(cage), "accepted catalogue has a cage in pieces", n);
    for (int k = 2; k <= cage.CellCount(); ++k) {
      const zellaro::TCell cell = cage.Cell(k);
      Expect(cell.Y > cage.Y1 || (cell.Y == cage.Y1 && cell.X > cage.X1),
             "accepted catalogue has a clue cell that is not topmost, then leftmost", n);
    }
  }
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      const int here = zellaro::At(owner, x, y);
      const bool right = x < n && here != zellaro::At(owner, x + 1, y);
      const bool below = y < n && here != zellaro::At(owner, x, y + 1);
      Expect(zellaro::At(game.RightWalls, y, x) == (right ? 1 : 0),
             "accepted catalogue has a right wall that does not outline the cages", n);
      Expect(zellaro::At(game.BottomWalls, x, y) == (below ? 1 : 0),
             "accepted catalogue has a bottom wall that does not outline the cages", n);
    }
  }
}

void CheckLines(std::string_view text, const zellaro::TLayoutLines& lines) {
  std::size_t breaks = 0;
  for (const char c : text) {
    breaks += c == '\n' ? 1 : 0;
  }
  const bool openLast = !text.empty() && text.back() != '\n';
  Expect(lines.size() == breaks + (openLast ? 1 : 0), "line count does not match the line breaks", 0);
  for (const std::string& line : lines) {
    Expect(line.find('\n') == std::string::npos, "line holds a line break", 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zellaro::TLayoutLines lines = zellaro::SplitLines(text);
  CheckLines(text, lines);

  const std::vector<std::string> messages = zellaro::ValidateCatalogue(lines);
  for (const std::string& message : messages) {
    Expect(!message.empty(), "validator gave an empty message", 0);
  }
  const bool accepted = messages.empty();

  // One state for all sizes, as in the program: larger games leave stale solution cells behind.
  TGameState game;
  for (int n = zellaro::kMinBoardSize; n <= zellaro::kMaxBoardSize; ++n) {
    zellaro::EngineRandom random(static_cast<std::uint64_t>(n) * 7919U);
    zellaro::NewGame(game, lines, random, n);
    CheckGame(game, n);
    if (accepted) {
      CheckPuzzle(game, n);
    }
  }
  return 0;
}
