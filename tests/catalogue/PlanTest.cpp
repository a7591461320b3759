#include "tools/catalogue/Plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace zellaro::catalogue {
namespace {

// Every candidate split must still describe a catalogue the shape check accepts: the overall
// mix, the cage range of every layout, and within a size cage counts at most one apart, with the
// layouts that have a cage fewer holding no more singles than the others.
TEST(SplitCandidatesTest, EachKeepsTheCatalogueShape) {
  const std::vector<TSplit> splits = SplitCandidates();
  ASSERT_FALSE(splits.empty());
  EXPECT_EQ(splits.front().Plan, kStartPlan);
  for (const TSplit& split : splits) {
    const std::vector<std::vector<TMix>> mixes = PlanMixes(split.Plan);
    ASSERT_EQ(mixes.size(), kShapes.size()) << split.Name;
    TMix total{};
    for (std::size_t i = 0; i < kShapes.size(); ++i) {
      const TSizeShape& shape = kShapes[i];
      ASSERT_EQ(mixes[i].size(), static_cast<std::size_t>(shape.Layouts)) << split.Name;
      // The worked example keeps its own mix; it comes last.
      const std::size_t generated = mixes[i].size() - (FixedNumber(shape.Size) != 0 ? 1 : 0);
      int fewest = shape.MaxCages, most = shape.MinCages;
      for (std::size_t k = 0; k < mixes[i].size(); ++k) {
        const TMix& mix = mixes[i][k];
        const int cages = mix[1] + mix[2] + mix[3] + mix[4];
        EXPECT_EQ(mix[1] + 2 * mix[2] + 3 * mix[3] + 4 * mix[4], shape.Size * shape.Size) << split.Name;
        EXPECT_GE(cages, shape.MinCages) << split.Name;
        EXPECT_LE(cages, shape.MaxCages) << split.Name;
        if (k < generated) {
          fewest = std::min(fewest, cages);
          most = std::max(most, cages);
        }
        for (std::size_t s = 1; s < mix.size(); ++s) {
          total[s] += mix[s];
        }
      }
      EXPECT_LE(most - fewest, 1) << split.Name << ", size " << shape.Size;
      for (std::size_t a = 0; a < generated; ++a) {
        for (std::size_t b = 0; b < generated; ++b) {
          const TMix& x = mixes[i][a];
          const TMix& y = mixes[i][b];
          if (x[1] + x[2] + x[3] + x[4] < y[1] + y[2] + y[3] + y[4]) {
            EXPECT_LE(x[1], y[1]) << split.Name << ", size " << shape.Size;
          }
        }
      }
    }
    EXPECT_EQ(total, kTotalMix) << split.Name;
  }
}

TEST(SplitCandidatesTest, FoundByName) {
  const std::vector<TSplit> splits = SplitCandidates();
  ASSERT_GE(splits.size(), 2u);
  EXPECT_EQ(SplitNamed(splits.back().Name), splits.back().Plan);
  EXPECT_FALSE(SplitNamed("no such split").has_value());
}

}  // namespace
}  // namespace zellaro::catalogue
