#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/Catalogue.h"
#include "tools/catalogue/Exact.h"
#include "tools/catalogue/Quality.h"
#include "tools/catalogue/Search.h"
#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

// Builds whole catalogues for given splits between the sizes. The 3 x 3 and 4 x 4 tilings are
// enumerated and scored exactly once, when the builder is made.
class TCatalogueBuilder {
 public:
  explicit TCatalogueBuilder(int threads);

  // Layouts of every size, indexed [size - 3][number - 1]: the worked examples in their places,
  // 3 x 3 and 4 x 4 layouts at the exact optimum for their planned mixes, larger ones annealed
  // from random tilings. Exits the program when some size has no split.
  [[nodiscard]] std::vector<std::vector<TLayout>> Build(const TPlan& plan,
                                                        const TAnnealOptions& anneal) const;

  // The best tiling of each cage count of a small board.
  [[nodiscard]] std::vector<TOptimum> Optima(int n) const;

  // Pearson correlations of IntercalateScore and of exp(-score) with the exact share over the
  // tilings of a small board with `cages` cages (0: all of them).
  [[nodiscard]] std::pair<double, double> ScoreCorrelation(int n, int cages, int threads) const;

  // The exact scorers of the small boards.
  [[nodiscard]] std::vector<const TExact*> Exact() const;

 private:
  struct TSmallBoard {
    TExact Exact;
    std::vector<TExact::TTiling> Tilings;  // best exact share first
  };
  std::vector<TSmallBoard> small_;
};

// The catalogue lines, each size in its stored order, or the faults when the layouts break
// a catalogue rule (validator or shape); `faults` is filled only then.
[[nodiscard]] TLayoutLines CatalogueLines(const std::vector<std::vector<TLayout>>& bySize,
                                          std::vector<std::string>& faults);

}  // namespace zellaro::catalogue
