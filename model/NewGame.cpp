#include "model/NewGame.h"

#include <algorithm>
#include <array>
#include <limits>

#include "model/Generator.h"

namespace zellaro {

namespace {

// Marks one wall per digit. Digits stay below kGridLimit, so even a digit past n-1 from a
// damaged catalogue lands inside the grid, where nothing reads it.
void ReadWallLine(TGrid& walls, int first, const std::string& line) {
  for (const char c : line) {
    const int digit = CatalogueDigit(c);
    if (digit >= 0) {
      At(walls, first, digit) = 1;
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
    const int digit = CatalogueDigit(c);
    return digit >= 1 && digit <= n;
  });
}

void ReadCage(TCage& cage, const std::string& line) {
  const auto at = [&](std::size_t i) { return i < line.size() ? CatalogueDigit(line[i]) : 0; };
  cage.X1 = at(0);
  cage.Y1 = at(1);
  cage.X2 = at(2);
  cage.Y2 = at(3);
  cage.X3 = at(4);
  cage.Y3 = at(5);
  cage.X4 = at(6);
  cage.Y4 = at(7);
}

}  // namespace

TOp ChooseOp(const TGameState& game, const TCage& cage, std::size_t lineLength, RandomSource& random) {
  if (lineLength % 2 != 0 || lineLength < 2 || lineLength > 2 * static_cast<std::size_t>(kMaxCageCells)) {
    return opSingle;
  }
  const auto cageSize = static_cast<int>(lineLength / 2);
  // A quotient only where the first digit is a multiple of the second, so that it is whole.
  const std::int32_t s1 = At(game.Solution, cage.Cell(1));
  const std::int32_t s2 = cageSize == 2 ? At(game.Solution, cage.Cell(2)) : 0;
  const bool divides = s2 != 0 && s1 % s2 == 0;
  std::array<TOp, kOps.size()> choices{};
  std::int32_t count = 0;
  for (const TOpInfo& info : kOps) {
    if (info.CageSize == cageSize && (info.Rule != TClueRule::Quotient || divides)) {
      choices[static_cast<std::size_t>(count++)] = info.Op;
    }
  }
  // A single cell has one operation and takes no draw.
  return count > 1 ? choices[static_cast<std::size_t>(random.Random(count))] : choices[0];
}

int LoadLayout(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random) {
  const int n = game.BoardSize;
  const std::size_t lineCount = layoutLines.size();
  const auto header = FindLine(layoutLines, SizeHeader(n));
  if (!header || *header + 1 >= lineCount) {
    return 0;
  }
  const std::string& countLine = layoutLines[*header + 1];
  const std::optional<int> m = DecimalNumber(countLine, std::numeric_limits<int>::max());
  if (!m || *m < 1) {
    return 0;
  }
  const int k = random.Random(*m) + 1;
  const auto found = FindLine(layoutLines, LayoutHeader(n, k));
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

void NewGame(TGameState& game, const TLayoutLines& layoutLines, RandomSource& random, int boardSize) {
  game.BoardSize = std::clamp(boardSize, kMinBoardSize, kMaxBoardSize);
  GenerateSolution(game);
  ShuffleSolution(game, random);
  ResetBoard(game);
  LoadLayout(game, layoutLines, random);
}

}  // namespace zellaro
