#pragma once

#include <string_view>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/NewGame.h"
#include "model/Random.h"

namespace zellaro::view::testing {

// The layout "[3-7" as the only layout of a one-layout catalogue.
inline constexpr std::string_view kThreeLayout =
    "#3\n1\n[3-1\n1\n1\n2\n2\n12\n1\n1112\n1323\n2131\n223233\n[\n";

// A game of the given size from a catalogue text, with a fixed seed.
inline TGameState GameFromCatalogue(std::string_view text, int size) {
  TGameState game;
  EngineRandom random(7);
  NewGame(game, SplitLines(text), random, size);
  return game;
}

// A board of size n without walls or cages whose solution is the cyclic square (x + y - 2) mod n + 1.
inline TGameState PlainGame(int n) {
  TGameState game;
  game.BoardSize = n;
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      At(game.Solution, x, y) = (x + y - 2) % n + 1;
    }
  }
  return game;
}

}  // namespace zellaro::view::testing
