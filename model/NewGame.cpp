#include "model/NewGame.h"

#include <algorithm>
#include <charconv>

#include "model/Generator.h"

namespace zellaro {

namespace {

// Digit value of a catalogue character, or -1 for anything that is not a decimal digit.
int DigitOf(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Marks one wall per digit. Digits stay below kGridLimit, so even a digit past n-1 from a
// damaged catalogue lands inside the grid, where nothing reads it.
void ReadWallLine(TGrid& walls, int first, const std::string& line) {
  for (const char c : line) {
    const int digit = DigitOf(c);
    if (digit >= 0) {
      walls[static_cast<std::size_t>(first)][static_cast<std::size_t>(digit)] = 1;
    }
  }
}

// A cage line holds 1 to 4 (column, row) pairs of cells on the board. Anything else comes only
// from a damaged catalogue and ends the layout.
bool IsCageLine(const std::string& line, int n) {
  if (line.empty() || line.size() > 2 * static_cast<std::size_t>(kMaxCageCells) || line.size() % 2 != 0) {
    return false;
  }
  return std::all_of(line.begin(), line.end(), [n](char c) {
    const int digit = DigitOf(c);
    return digit >= 1 && digit <= n;
  });
}

void ReadCage(TCage& cage, const std::string& line) {
  const auto at = [&](std::size_t i) { return i < line.size() ? DigitOf(line[i]) : 0; };
  cage.X1 = at(0);
  cage.Y1 = at(1);
  cage.X2 = at(2);
  cage.Y2 = at(3);
  cage.X3 = at(4);
  cage.Y3 = at(5);
  cage.X4 = at(6);
  cage.Y4 = at(7);
}

std::int32_t SolutionAt(const TGameState& game, std::int32_t x, std::int32_t y) {
  return game.Solution[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

}  // namespace

std::int32_t ChooseOp(const TGameState& game, const TCage& cage, std::size_t lineLength,
                      RandomSource& random) {
  switch (lineLength) {
    case 2: return opSingle;
    case 4: {
      const std::int32_t s1 = SolutionAt(game, cage.X1, cage.Y1);
      const std::int32_t s2 = SolutionAt(game, cage.X2, cage.Y2);
      if (s2 != 0 && s1 % s2 == 0) {
        return random.Random(4) + 1;
      }
      return random.Random(3) + 1;
    }
    case 6: return random.Random(2) + 5;
    case 8: return random.Random(2) + 7;
    default: return opSingle;
  }
}

int LoadLayout(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random) {
  const int n = game.BoardSize;
  const std::size_t lineCount = layoutLines.size();
  const auto header = FindLine(layoutLines, "#" + std::to_string(n));
  if (!header || *header + 1 >= lineCount) {
    return 0;
  }
  const std::string& countLine = layoutLines[*header + 1];
  int m = 0;
  const auto [end, error] = std::from_chars(countLine.data(), countLine.data() + countLine.size(), m);
  if (error != std::errc{} || end != countLine.data() + countLine.size() || m < 1) {
    return 0;
  }
  const int k = random.Random(m) + 1;
  const auto found = FindLine(layoutLines, "[" + std::to_string(n) + "-" + std::to_string(k));
  if (!found) {
    return 0;
  }
  const std::size_t p = *found;
  const auto nn = static_cast<std::size_t>(n);
  for (std::size_t i = 1; i <= nn && p + i < lineCount; ++i) {
    ReadWallLine(game.RightWalls, static_cast<int>(i), layoutLines[p + i]);
  }
  for (std::size_t i = 1; i <= nn && p + nn + i < lineCount; ++i) {
    ReadWallLine(game.BottomWalls, static_cast<int>(i), layoutLines[p + nn + i]);
  }
  for (std::size_t q = p + 2 * nn + 1; q < lineCount && game.CageCount < kMaxCages; ++q) {
    const std::string& line = layoutLines[q];
    if (line.starts_with('[') || !IsCageLine(line, n)) {
      break;
    }
    ++game.CageCount;
    TCage& cage = game.Cages[static_cast<std::size_t>(game.CageCount)];
    ReadCage(cage, line);
    cage.Op = ChooseOp(game, cage, line.size(), random);
  }
  return k;
}

void NewGame(TGameState& game, const TLayoutLines& layoutLines, bool& generating, RandomSource& random,
             const TNewGameServices& services) {
  if (generating) {
    return;
  }
  generating = true;
  game.BoardSize = std::clamp(services.SizeSelectorValue ? services.SizeSelectorValue() : kMinBoardSize,
                              kMinBoardSize, kMaxBoardSize);
  GenerateSolution(game);
  ShuffleSolution(game, random);
  ResetBoard(game);
  LoadLayout(game, layoutLines, random);
  generating = false;
  if (services.Paint) {
    services.Paint();
  }
}

}  // namespace zellaro
