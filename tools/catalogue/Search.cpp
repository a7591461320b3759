#include "tools/catalogue/Search.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/catalogue/CatalogueRandom.h"
#include "tools/catalogue/Quality.h"
#include "tools/catalogue/Score.h"
#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

namespace {

int Pick(RandomSource& random, std::size_t count) {
  return random.Random(static_cast<std::int32_t>(count));
}

// Cage indices (0-based) that share an edge with cage `index`.
std::vector<std::size_t> Neighbours(const TLayout& layout, std::size_t index) {
  const TGrid owner = OwnerGrid(layout);
  std::set<std::size_t> found;
  const int n = layout.Size;
  for (const TCell& c : layout.Cages[index]) {
    for (const TCell& d :
         {TCell{c.X + 1, c.Y}, TCell{c.X - 1, c.Y}, TCell{c.X, c.Y + 1}, TCell{c.X, c.Y - 1}}) {
      if (d.X >= 1 && d.X <= n && d.Y >= 1 && d.Y <= n) {
        const int other = owner[Idx(d.X)][Idx(d.Y)] - 1;
        if (other >= 0 && static_cast<std::size_t>(other) != index) {
          found.insert(static_cast<std::size_t>(other));
        }
      }
    }
  }
  return {found.begin(), found.end()};
}

// Replaces the cages `chosen` by a fresh tiling of their cells with cage sizes `mix`.
std::optional<TLayout> Retile(const TLayout& layout, const std::vector<std::size_t>& chosen, const TMix& mix,
                              RandomSource& random) {
  TCageCells region;
  for (const std::size_t i : chosen) {
    region.insert(region.end(), layout.Cages[i].begin(), layout.Cages[i].end());
  }
  const std::optional<std::vector<TCageCells>> tiles = RandomRegionTiling(layout.Size, region, mix, random);
  if (!tiles) {
    return std::nullopt;
  }
  TLayout changed = layout;
  changed.Cages.clear();
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) {
      changed.Cages.push_back(layout.Cages[i]);
    }
  }
  changed.Cages.insert(changed.Cages.end(), tiles->begin(), tiles->end());
  Normalise(changed);
  if (CellSets(changed) == CellSets(layout)) {
    return std::nullopt;
  }
  return changed;
}

// Reshapes two or three neighbouring cages, keeping their sizes.
std::optional<TLayout> LocalChange(const TLayout& layout, RandomSource& random) {
  for (int attempt = 0; attempt < 30; ++attempt) {
    const auto a = static_cast<std::size_t>(Pick(random, layout.Cages.size()));
    std::vector<std::size_t> around = Neighbours(layout, a);
    if (around.empty()) {
      continue;
    }
    std::vector<std::size_t> chosen{a, around[Idx(Pick(random, around.size()))]};
    if (random.Random(2) == 0) {
      std::vector<std::size_t> more = Neighbours(layout, chosen[1]);
      more.insert(more.end(), around.begin(), around.end());
      std::erase_if(more, [&](std::size_t i) { return i == chosen[0] || i == chosen[1]; });
      if (!more.empty()) {
        chosen.push_back(more[Idx(Pick(random, more.size()))]);
      }
    }
    TMix mix{};
    for (const std::size_t i : chosen) {
      ++mix[layout.Cages[i].size()];
    }
    if (std::optional<TLayout> changed = Retile(layout, chosen, mix, random)) {
      return changed;
    }
  }
  return std::nullopt;
}

// Splits one cage of a + b cells into cages of a and b cells.
std::optional<TLayout> Split(const TLayout& layout, int a, int b, RandomSource& random) {
  std::vector<std::size_t> fitting;
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (static_cast<int>(layout.Cages[i].size()) == a + b) {
      fitting.push_back(i);
    }
  }
  for (int attempt = 0; attempt < 10 && !fitting.empty(); ++attempt) {
    TMix mix{};
    ++mix[Idx(a)];
    ++mix[Idx(b)];
    const std::size_t chosen = fitting[Idx(Pick(random, fitting.size()))];
    if (std::optional<TLayout> changed = Retile(layout, {chosen}, mix, random)) {
      return changed;
    }
  }
  return std::nullopt;
}

// Joins two neighbouring cages of a and b cells into one.
std::optional<TLayout> Merge(const TLayout& layout, int a, int b, RandomSource& random) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (static_cast<int>(layout.Cages[i].size()) != a) {
      continue;
    }
    for (const std::size_t j : Neighbours(layout, i)) {
      if (static_cast<int>(layout.Cages[j].size()) == b && (a != b || i < j)) {
        pairs.emplace_back(i, j);
      }
    }
  }
  if (pairs.empty()) {
    return std::nullopt;
  }
  const auto [i, j] = pairs[Idx(Pick(random, pairs.size()))];
  TMix mix{};
  ++mix[Idx(a + b)];
  return Retile(layout, {i, j}, mix, random);
}

// A local reshape, or now and then two cages joined in one place and a cage of the same total
// split in another, which moves cage boundaries across the board without changing the mix.
std::optional<TLayout> Change(const TLayout& layout, RandomSource& random) {
  if (random.Random(3) == 0) {
    const int whole = 2 + random.Random(3);
    const int a = 1 + random.Random(whole - 1);
    if (std::optional<TLayout> merged = Merge(layout, a, whole - a, random)) {
      if (std::optional<TLayout> split = Split(*merged, a, whole - a, random)) {
        if (CellSets(*split) != CellSets(layout)) {
          return split;
        }
      }
    }
  }
  return LocalChange(layout, random);
}

}  // namespace

std::uint64_t Mix64(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void AnnealLayouts(std::vector<std::vector<TLayout>>& bySize, const TAnnealOptions& options) {
  struct TChain {
    TLayout* Start;
    int Chain;
    TLayout Best;
    double Score = 0;
  };
  std::vector<TChain> chains;
  for (std::vector<TLayout>& layouts : bySize) {
    for (TLayout& layout : layouts) {
      if (!layout.Fixed && layout.Size >= options.FromSize) {
        for (int c = 0; c < options.Chains; ++c) {
          chains.push_back({&layout, c, layout, 0});
        }
      }
    }
  }
  ParallelFor(static_cast<int>(chains.size()), options.Threads, [&](int j) {
    TChain& chain = chains[Idx(j)];
    const std::uint64_t key =
        100 * static_cast<std::uint64_t>(chain.Start->Size) + static_cast<std::uint64_t>(chain.Start->Number);
    CatalogueRandom random(Mix64(Mix64(options.Seed, key), static_cast<std::uint64_t>(chain.Chain)));
    TLayout current = *chain.Start;
    double score = AlignedPairs(current);
    chain.Best = current;
    chain.Score = score;
    const double cooling = std::pow(options.EndHeat / options.StartHeat, 1.0 / std::max(1, options.Steps));
    double heat = options.StartHeat;
    constexpr double kScale = 1u << 30;
    for (int step = 0; step < options.Steps; ++step, heat *= cooling) {
      std::optional<TLayout> changed = Change(current, random);
      if (!changed) {
        continue;
      }
      const double next = AlignedPairs(*changed);
      const double uniform = random.Random(static_cast<std::int32_t>(kScale)) / kScale;
      if (next <= score || uniform < std::exp((score - next) / heat)) {
        current = std::move(*changed);
        score = next;
        if (score < chain.Score) {
          chain.Best = current;
          chain.Score = score;
        }
      }
    }
  });
  // Each layout takes its best chain, unless an earlier layout of its size already has that
  // partition; ties go to the lower chain, so the outcome does not depend on thread timing.
  for (std::vector<TLayout>& layouts : bySize) {
    std::vector<std::set<std::set<std::pair<int, int>>>> taken;
    for (TLayout& layout : layouts) {
      std::vector<const TChain*> mine;
      for (const TChain& chain : chains) {
        if (chain.Start == &layout) {
          mine.push_back(&chain);
        }
      }
      std::stable_sort(mine.begin(), mine.end(),
                       [](const TChain* a, const TChain* b) { return a->Score < b->Score; });
      for (const TChain* chain : mine) {
        const auto partition = CellSets(chain->Best);
        if (std::find(taken.begin(), taken.end(), partition) == taken.end()) {
          layout = chain->Best;
          break;
        }
      }
      taken.push_back(CellSets(layout));
    }
  }
}

}  // namespace zellaro::catalogue
