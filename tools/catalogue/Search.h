#pragma once

#include <cstdint>
#include <vector>

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

struct TAnnealOptions {
  int Steps = 20000;  // proposed changes per chain
  int Chains = 4;     // independent chains per layout; the best one is kept
  double StartHeat = 2.0;
  double EndHeat = 0.02;
  int FromSize = 5;  // smaller boards are left alone
  std::uint64_t Seed = 1;
  int Threads = 1;
};

// Mixes two numbers into a well-spread seed.
[[nodiscard]] std::uint64_t Mix64(std::uint64_t a, std::uint64_t b);

// Lowers the AlignedPairs score of every layout of size FromSize and up (the worked examples
// stay as they are) by simulated annealing over changes that keep every catalogue rule and the
// layout's cage-size mix: reshapes of two or three neighbouring cages, and a merge of two cages
// with a split of another of the same total. Layouts of one size stay distinct. The result
// depends only on the layouts and the options, not on thread timing.
void AnnealLayouts(std::vector<std::vector<TLayout>>& bySize, const TAnnealOptions& options);

}  // namespace zellaro::catalogue
