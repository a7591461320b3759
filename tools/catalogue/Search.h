#pragma once

#include <cstdint>
#include <vector>

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

struct TSearchOptions {
  int Games = 300;     // games per estimate
  int Rounds = 30;     // improvement rounds
  int Candidates = 6;  // local changes tried per layout and round
  int Pairs = 6;       // cage exchanges between layouts tried per round
  std::uint64_t Seed = 1;
  int Threads = 1;
};

// Mixes two numbers into a well-spread seed.
[[nodiscard]] std::uint64_t Mix64(std::uint64_t a, std::uint64_t b);

// Share of games with one solution that the search aims at, per board size.
[[nodiscard]] double TargetShare(int n);

// Improves the layouts in place (the worked examples stay as they are) by local changes that
// keep every catalogue rule, each layout's cage count within its size's range and the overall
// cage-size mix. The result depends only on the layouts and the options, not on thread timing.
void SearchLayouts(std::vector<std::vector<TLayout>>& bySize, const TSearchOptions& options);

}  // namespace zellaro::catalogue
