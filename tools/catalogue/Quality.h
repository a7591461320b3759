#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "tools/catalogue/Exact.h"
#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

// Share (0..1) of `games` real new games on layout "[n-k" of `lines` whose clues allow exactly one
// solution. The layout draw of every game is forced to k; all other draws come from a generator
// seeded with `seed`, so the figure depends only on the arguments.
[[nodiscard]] double UniqueShare(const TLayoutLines& lines, int n, int k, int games, std::uint64_t seed);

// The same for a single layout, played from a catalogue holding only that layout.
[[nodiscard]] double UniqueShare(const TLayout& layout, int games, std::uint64_t seed);

// Runs job(i) for i = 0..count-1 on up to `threads` threads. Results must go to slot i, so the
// outcome never depends on thread timing.
void ParallelFor(int count, int threads, const std::function<void(int)>& job);

// Mean unique share over the layouts of one size that the issue of the figures asks for.
[[nodiscard]] double TargetMean(int n);

struct TLayoutQuality {
  int Size = 0;
  int Number = 0;
  bool Fixed = false;
  int Cages = 0;
  double Share = 0;             // sampled
  double Score = 0;             // IntercalateScore
  std::optional<double> Exact;  // small boards only
};

// Unique shares of every layout of the catalogue, `games` games each, and exact ones for the
// sizes that `exact` covers.
[[nodiscard]] std::vector<TLayoutQuality> MeasureCatalogue(const TLayoutLines& lines, int games,
                                                           std::uint64_t seed, int threads,
                                                           const std::vector<const TExact*>& exact);

// Mean, median and worst layout of one size, with 95 % intervals from the games played.
struct TSizeQuality {
  int Size = 0;
  int Layouts = 0;
  double MeanAll = 0, MeanAllHalf = 0;    // mean and half width of its interval
  double MeanFree = 0, MeanFreeHalf = 0;  // without the worked examples
  double Median = 0;
  const TLayoutQuality* Worst = nullptr;  // worst layout other than the worked examples
  double WorstLow = 0, WorstHigh = 0;
  std::optional<double> ExactAll, ExactFree;
};

[[nodiscard]] TSizeQuality SummariseSize(const std::vector<TLayoutQuality>& results, int n, int games);

// One row of the table of splits between sizes: the mean over the free layouts of each size.
struct TSplitResult {
  std::string Name;
  std::vector<TSizeQuality> Sizes;
  bool Chosen = false;
};

// The best tiling of one cage count of a small board: its mix and exact share, how many tilings
// have that count, and how closely IntercalateScore follows their exact shares.
struct TOptimum {
  int Cages = 0;
  TMix Mix{};
  double Share = 0;
  int Tilings = 0;
  double Correlation = 0;           // of the score with the exact share
  double PredictedCorrelation = 0;  // of exp(-score) with the exact share
};

// Markdown report: per size the mean unique share over all layouts and over the free ones, the
// median and the worst layout, then every layout, then the splits compared (if any).
[[nodiscard]] std::string QualityReport(const std::vector<TLayoutQuality>& results, int games,
                                        std::uint64_t seed, const std::string& command,
                                        const std::vector<TOptimum>& optima4,
                                        const std::vector<TSplitResult>& splits, int splitGames);

}  // namespace zellaro::catalogue
