#pragma once

#include <cstdint>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"
#include "tools/catalogue/CatalogueRandom.h"

namespace zellaro::catalogue {

// Every call the tool makes into the model's new-game code is in Play.cpp, so a change of that
// interface touches one file.

// Deals real new games of size n from `lines` with the layout draw forced to layout k; every
// other draw comes from an engine seeded once with `seed`, so the games depend only on the
// arguments and on how many were dealt before.
class TForcedDealer {
 public:
  TForcedDealer(const TLayoutLines& lines, int n, int k, std::uint64_t seed);

  // Overwrites `game` with the next game.
  void Deal(TGameState& game);

 private:
  class TForcedRandom final : public RandomSource {
   public:
    TForcedRandom(std::uint64_t seed, int layout) : engine_(seed), layout_(layout) {}
    void StartGame() { draws_ = 0; }
    std::int32_t Random(std::int32_t k) override;

   private:
    CatalogueRandom engine_;
    std::int32_t layout_;
    int draws_ = 0;
  };

  const TLayoutLines& lines_;
  int n_;
  TForcedRandom random_;
};

// The unshuffled solution of order n that every game's solution is a row and column
// rearrangement of, indexed [x][y].
[[nodiscard]] TGrid BaseSquare(int n);

}  // namespace zellaro::catalogue
