#include "model/GameState.h"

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

namespace {

std::int32_t SolutionAt(const TGameState& game, TCell cell) {
  return game.Solution.at(static_cast<std::size_t>(cell.X)).at(static_cast<std::size_t>(cell.Y));
}

}  // namespace

std::int32_t CageClueValue(const TGameState& game, const TCage& cage) {
  const auto s = [&](int k) { return SolutionAt(game, cage.Cell(k)); };
  switch (cage.Op) {
    case opAdd2: return s(1) + s(2);
    case opSub2: return s(1) - s(2);  // signed on purpose: the cell order decides the sign
    case opMul2: return s(1) * s(2);
    case opDiv2: return s(2) != 0 ? s(1) / s(2) : 0;
    case opAdd3: return s(1) + s(2) + s(3);
    case opMul3: return s(1) * s(2) * s(3);
    case opAdd4: return s(1) + s(2) + s(3) + s(4);
    case opMul4: return s(1) * s(2) * s(3) * s(4);
    default: return s(1);
  }
}

std::string CageClueText(const TGameState& game, const TCage& cage) {
  std::string text = std::to_string(CageClueValue(game, cage));
  switch (cage.Op) {
    case opAdd2:
    case opAdd3:
    case opAdd4: text += '+'; break;
    case opSub2: text += '-'; break;
    case opMul2:
    case opMul3:
    case opMul4: text += '*'; break;
    case opDiv2: text += ':'; break;
    default: break;
  }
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
