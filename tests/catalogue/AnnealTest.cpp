#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "tools/catalogue/Build.h"
#include "tools/catalogue/Score.h"
#include "tools/catalogue/Search.h"

namespace zellaro::catalogue {
namespace {

// The shipped catalogue read back into layouts, indexed [size - 3][number - 1], with every
// layout of 5 x 5 and up replaced by a random tiling of its mix, which leaves the annealer work.
std::vector<std::vector<TLayout>> StartLayouts() {
  const TLayoutLines lines = LoadCatalogue();
  EngineRandom random(7);
  std::vector<std::vector<TLayout>> bySize;
  for (const TSizeShape& shape : kShapes) {
    std::vector<TLayout> layouts;
    for (int k = 1; k <= shape.Layouts; ++k) {
      TLayout layout = ReadLayout(lines, shape.Size, k).value();
      layout.Fixed = k == FixedNumber(shape.Size);
      if (shape.Size >= TAnnealOptions{}.FromSize) {
        std::optional<TLayout> tiled;
        while (!tiled) {
          tiled = RandomTiling(shape.Size, MixOf(layout), random);
        }
        tiled->Number = k;
        layout = *tiled;
      }
      layouts.push_back(layout);
    }
    bySize.push_back(layouts);
  }
  return bySize;
}

TAnnealOptions ShortRun(int threads) {
  TAnnealOptions options;
  options.Steps = 250;
  options.Chains = 2;
  options.Seed = 99;
  options.Threads = threads;
  return options;
}

TEST(AnnealTest, KeepsEveryRuleMixAndWorkedExample) {
  const std::vector<std::vector<TLayout>> before = StartLayouts();
  std::vector<std::vector<TLayout>> after = before;
  AnnealLayouts(after, ShortRun(2));

  std::vector<std::string> faults;
  const TLayoutLines lines = CatalogueLines(after, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    std::set<std::set<std::set<std::pair<int, int>>>> distinct;
    for (std::size_t k = 0; k < before[i].size(); ++k) {
      const TLayout& old = before[i][k];
      const TLayout& now = after[i][k];
      const std::string name = Concat({"[", std::to_string(old.Size), "-", std::to_string(old.Number)});
      EXPECT_EQ(MixOf(now), MixOf(old)) << name;
      EXPECT_LE(AlignedPairs(now), AlignedPairs(old)) << name;
      if (old.Fixed || old.Size < ShortRun(1).FromSize) {
        EXPECT_EQ(FormatLayout(now), FormatLayout(old)) << name;
      }
      changed += CellSets(now) != CellSets(old) ? 1 : 0;
      if (old.Size >= ShortRun(1).FromSize) {
        EXPECT_TRUE(distinct.insert(CellSets(now)).second) << name << " repeats a layout of its size";
      }
    }
  }
  EXPECT_GT(changed, 0);
}

TEST(AnnealTest, SameResultWhateverTheThreadCount) {
  // One small and one large board are enough to see a difference.
  const std::vector<std::vector<TLayout>> all = StartLayouts();
  std::vector<std::vector<TLayout>> one{all[2], all[5]};
  std::vector<std::vector<TLayout>> four = one;
  AnnealLayouts(one, ShortRun(1));
  AnnealLayouts(four, ShortRun(4));
  EXPECT_EQ(FormatCatalogue(one), FormatCatalogue(four));
  EXPECT_NE(FormatCatalogue(one), FormatCatalogue({all[2], all[5]}));
}

}  // namespace
}  // namespace zellaro::catalogue
