#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

// Share (0..1) of `games` real new games on layout "[n-k" of `lines` whose clues allow exactly one
// solution. The layout draw of every game is forced to k; all other draws come from a generator
// seeded with `seed`, so the figure depends only on the arguments.
[[nodiscard]] double UniqueShare(const TLayoutLines& lines, int n, int k, int games, std::uint64_t seed);

// The same for a single layout, played from a catalogue holding only that layout.
[[nodiscard]] double UniqueShare(const TLayout& layout, int games, std::uint64_t seed);

// A smoother figure for layouts that are rarely unique: the mean of 1 / (number of solutions),
// the count capped at `limit`; equals the unique share when limit is 2 and no game is ambiguous.
[[nodiscard]] double SolutionScore(const TLayout& layout, int games, std::uint64_t seed, int limit);

// Runs job(i) for i = 0..count-1 on up to `threads` threads. Results must go to slot i, so the
// outcome never depends on thread timing.
void ParallelFor(int count, int threads, const std::function<void(int)>& job);

struct TLayoutQuality {
  int Size = 0;
  int Number = 0;
  bool Fixed = false;
  int Cages = 0;
  double Share = 0;
};

// Unique shares of every layout of the catalogue.
[[nodiscard]] std::vector<TLayoutQuality> MeasureCatalogue(const TLayoutLines& lines, int games,
                                                           std::uint64_t seed, int threads);

// Markdown report: one table of medians and worst layouts per size, then every layout.
[[nodiscard]] std::string QualityReport(const std::vector<TLayoutQuality>& results, int games,
                                        std::uint64_t seed, const std::string& command);

// Median of the shares of one size (all its layouts).
[[nodiscard]] double MedianShare(const std::vector<TLayoutQuality>& results, int n);

}  // namespace zellaro::catalogue
