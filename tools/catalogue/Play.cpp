#include "tools/catalogue/Play.h"

#include <algorithm>

#include "model/Generator.h"
#include "model/NewGame.h"

namespace zellaro::catalogue {

namespace {

// The solution shuffle takes 800 draws; the next one picks the layout.
constexpr int kLayoutDraw = 801;

}  // namespace

std::int32_t TForcedDealer::TForcedRandom::Random(std::int32_t k) {
  ++draws_;
  if (draws_ == kLayoutDraw) {
    return std::min(layout_, k) - 1;
  }
  return engine_.Random(k);
}

TForcedDealer::TForcedDealer(const TLayoutLines& lines, int n, int k, std::uint64_t seed)
    : lines_(lines), n_(n), random_(seed, k) {}

void TForcedDealer::Deal(TGameState& game) {
  game = TGameState{};
  random_.StartGame();
  NewGame(game, lines_, random_, n_);
}

TGrid BaseSquare(int n) {
  TGameState game;
  game.BoardSize = n;
  GenerateSolution(game);
  return game.Solution;
}

}  // namespace zellaro::catalogue
