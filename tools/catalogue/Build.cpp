/*
 * Turns planned cage mixes into layouts in two stages: seeded random tilings fill every size, then
 * sizes 3 and 4 get ranked exact tilings before the whole set goes to AnnealLayouts. The
 * constructor enumerates and sorts those exact tilings once, and the const methods lean on that
 * best-first order instead of searching again. CatalogueLines takes layouts indexed by size and
 * then by number, reorders and formats them, and gathers the faults.
 */
#include "tools/catalogue/Build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

#include "model/Validator.h"
#include "tools/catalogue/CatalogueRandom.h"
#include "tools/catalogue/Score.h"

namespace zellaro::catalogue {

namespace {

constexpr std::array<int, 2> kExactSizes{3, 4};

// Random tilings with the planned mixes; the worked examples in their places.
std::vector<std::vector<TLayout>> RandomLayouts(std::uint64_t seed,
                                                const std::vector<std::vector<TMix>>& plan) {
  // One generator runs through all sizes in turn, so an extra draw for one size changes the
  // layouts of the sizes after it.
  CatalogueRandom random(seed);
  std::vector<std::vector<TLayout>> bySize;
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    const int n = kShapes[i].Size;
    const int m = kShapes[i].Layouts;
    std::vector<TMix> mixes = plan[i];
    const int fixedNumber = FixedNumber(n);
    if (fixedNumber != 0) {
      // The worked example takes one slot, so the plan's last mix is dropped. This must come
      // before the shuffle, while that mix is still last.
      mixes.pop_back();
    }
    // Which generated layout gets which mix is left to the seed.
    for (std::size_t j = mixes.size(); j > 1; --j) {
      std::swap(mixes[j - 1], mixes[Idx(random.Random(static_cast<std::int32_t>(j)))]);
    }
    std::vector<TLayout> layouts(Idx(m));
    // Counts generated layouts only. With the worked example at number 2, layout 1 takes mixes[0]
    // and layout 3 takes mixes[1].
    std::size_t next = 0;
    for (int k = 1; k <= m; ++k) {
      TLayout& layout = layouts[Idx(k - 1)];
      if (k == fixedNumber) {
        layout = FixedExample(n);
        continue;
      }
      std::optional<TLayout> tiled;
      // A failed attempt retries the same mix, which keeps the planned mix counts intact.
      for (int attempt = 0; attempt < 1000 && !tiled; ++attempt) {
        tiled = RandomTiling(n, mixes[next], random);
      }
      if (!tiled) {
        std::cerr << "no tiling found for size " << n << "\n";
        std::exit(EXIT_FAILURE);
      }
      layout = *tiled;
      layout.Number = k;
      ++next;
    }
    bySize.push_back(layouts);
  }
  return bySize;
}

}  // namespace

TCatalogueBuilder::TCatalogueBuilder(int threads) {
  for (const int n : kExactSizes) {
    // Indexing by offset from the first size relies on kShapes listing consecutive sizes in
    // ascending order.
    const TSizeShape& shape = kShapes[Idx(n - kShapes.front().Size)];
    TSmallBoard board{TExact(n), {}};
    board.Tilings = board.Exact.AllTilings(shape.MinCages, shape.MaxCages, threads);
    // Enumeration order breaks ties, so the choice is the same on every run.
    std::stable_sort(board.Tilings.begin(), board.Tilings.end(),
                     [](const TExact::TTiling& a, const TExact::TTiling& b) { return a.Share > b.Share; });
    small_.push_back(std::move(board));
  }
}

// The map's key order makes the result ascend by cage count; a size without an exact board gives
// an empty list.
std::vector<TOptimum> TCatalogueBuilder::Optima(int n) const {
  std::map<int, TOptimum> best;
  for (const TSmallBoard& board : small_) {
    if (board.Exact.Order() != n) {
      continue;
    }
    // Best first, so the first tiling of each count is its optimum.
    for (const TExact::TTiling& tiling : board.Tilings) {
      TOptimum& optimum = best[tiling.Count];
      // The counter doubles as the first-seen test: of three tilings with 5 cages, the first fills
      // the fields and Tilings ends at 3.
      if (optimum.Tilings++ == 0) {
        optimum.Cages = tiling.Count;
        optimum.Mix = board.Exact.MixOf(tiling);
        optimum.Share = tiling.Share;
      }
    }
  }
  std::vector<TOptimum> optima;
  optima.reserve(best.size());
  for (const auto& [cages, optimum] : best) {
    optima.push_back(optimum);
  }
  return optima;
}

namespace {

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const auto count = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    syy += y[i] * y[i];
    sxy += x[i] * y[i];
  }
  // For x = 1, 2, 3 and y = 2, 4, 6 this is sqrt((14 - 12) * (56 - 48)) = 4, and the result is (28
  // - 24) / 4 = 1. Constant or empty input fails the test below, NaN included, and yields 0.
  const double spread = std::sqrt((sxx - sx * sx / count) * (syy - sy * sy / count));
  return spread > 0 ? (sxy - sx * sy / count) / spread : 0.0;
}

}  // namespace

std::pair<double, double> TCatalogueBuilder::ScoreCorrelation(int n, int cages, int threads) const {
  for (const TSmallBoard& board : small_) {
    if (board.Exact.Order() != n) {
      continue;
    }
    std::vector<const TExact::TTiling*> chosen;
    for (const TExact::TTiling& tiling : board.Tilings) {
      if (cages == 0 || tiling.Count == cages) {
        chosen.push_back(&tiling);
      }
    }
    // Sized up front so that each parallel call writes only its own index and needs no lock.
    std::vector<double> scores(chosen.size()), predicted(chosen.size()), shares(chosen.size());
    ParallelFor(static_cast<int>(chosen.size()), threads, [&](int i) {
      scores[Idx(i)] = IntercalateScore(board.Exact.ToLayout(*chosen[Idx(i)], 1));
      predicted[Idx(i)] = std::exp(-scores[Idx(i)]);
      shares[Idx(i)] = chosen[Idx(i)]->Share;
    });
    return {Pearson(scores, shares), Pearson(predicted, shares)};
  }
  return {0.0, 0.0};
}

// The pointers refer into small_, so they must not outlive the builder.
std::vector<const TExact*> TCatalogueBuilder::Exact() const {
  std::vector<const TExact*> exact;
  for (const TSmallBoard& board : small_) {
    exact.push_back(&board.Exact);
  }
  return exact;
}

std::vector<std::vector<TLayout>> TCatalogueBuilder::Build(const TPlan& plan,
                                                           const TAnnealOptions& anneal) const {
  const std::vector<std::vector<TMix>> mixes = PlanMixes(plan);
  // Checked before RandomLayouts, which indexes the plan once per shape.
  if (mixes.size() != kShapes.size()) {
    std::cerr << "no cage-size plan fits\n";
    std::exit(EXIT_FAILURE);
  }
  std::vector<std::vector<TLayout>> bySize = RandomLayouts(anneal.Seed, mixes);

  // Small boards: for each planned mix, as many of its best tilings as layouts get that mix.
  for (const TSmallBoard& board : small_) {
    std::map<TMix, std::size_t> used;
    for (TLayout& layout : bySize[Idx(board.Exact.Order() - kShapes.front().Size)]) {
      if (layout.Fixed) {
        continue;
      }
      const TMix mix = MixOf(layout);
      // Layouts sharing a mix take successive ranks: the first gets skip 0 and the best tiling,
      // the second skip 1 and the next best.
      std::size_t skip = used[mix]++;
      for (const TExact::TTiling& tiling : board.Tilings) {
        // skip drops only on a matching mix, because && short-circuits. If the matches run out,
        // the layout keeps its random tiling.
        if (board.Exact.MixOf(tiling) == mix && skip-- == 0) {
          layout = board.Exact.ToLayout(tiling, layout.Number);
          break;
        }
      }
    }
  }
  AnnealLayouts(bySize, anneal);
  return bySize;
}

TLayoutLines CatalogueLines(const std::vector<std::vector<TLayout>>& bySize,
                            std::vector<std::string>& faults) {
  std::vector<std::vector<TLayout>> stored;
  for (const std::vector<TLayout>& layouts : bySize) {
    std::vector<TLayout> ordered;
    // StoredOrder gives numbers counted from 1, hence the k - 1 below. Each size needs at least
    // one layout for front().
    for (const int k : StoredOrder(layouts.front().Size, static_cast<int>(layouts.size()))) {
      ordered.push_back(layouts[Idx(k - 1)]);
    }
    stored.push_back(ordered);
  }
  TLayoutLines lines = FormatCatalogue(stored);
  // This assignment replaces whatever faults held, so the shape faults must be appended after it.
  // The lines are returned either way, and callers have to check faults.
  faults = ValidateCatalogue(lines);
  const std::vector<std::string> shapeFaults = CheckShape(bySize);
  faults.insert(faults.end(), shapeFaults.begin(), shapeFaults.end());
  return lines;
}

}  // namespace zellaro::catalogue
