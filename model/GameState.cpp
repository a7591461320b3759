#include "model/GameState.h"

#include <array>

namespace zellaro {

TCell TCage::Cell(int k) const {
  switch (k) {
    case 1: return {X1, Y1};
    case 2: return {X2, Y2};
    case 3: return {X3, Y3};
    case 4: return {X4, Y4};
    default: return {};
  }
}

int TCage::CellCount() const {
  int count = 0;
  while (count < kMaxCageCells && Cell(count + 1) != TCell{}) {
    ++count;
  }
  return count;
}

std::int32_t CageClueValue(const TGameState& game, const TCage& cage) {
  const TOpInfo& info = OpInfo(cage.Op);
  std::array<std::int32_t, kMaxCageCells> digits{};
  for (int k = 1; k <= info.CageSize; ++k) {
    const TCell cell = cage.Cell(k);
    // A cell outside the grid (only from a damaged layout) reads as 0 rather than out of bounds.
    const bool inGrid = cell.X >= 0 && cell.X < kGridLimit && cell.Y >= 0 && cell.Y < kGridLimit;
    digits[static_cast<std::size_t>(k - 1)] = inGrid ? At(game.Solution, cell) : 0;
  }
  return ApplyClueRule(info.Rule, std::span(digits).first(static_cast<std::size_t>(info.CageSize)));
}

std::string CageClueText(const TGameState& game, const TCage& cage) {
  std::string text = std::to_string(CageClueValue(game, cage));
  text.append(OpInfo(cage.Op).Sign);
  return text;
}

void ResetBoard(TGameState& game) {
  game.Entries = {};
  game.RightWalls = {};
  game.BottomWalls = {};
  game.Cages = {};
  game.CageCount = 0;
}

}  // namespace zellaro
