/*
 * Pins down the stored catalogue by reading its lines directly: how many layouts each board size
 * has, in which order, how many cages they hold, and the exact text of two of them. ReadBlock
 * turns a size block into headers and cage-line lengths, which the range test and the cage-size
 * totals both build on. The verbatim test bypasses it and compares raw lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/Catalogue.h"

namespace zellaro {
namespace {

// The layouts of one size block as stored: header text and cage-line lengths, in file order.
struct TStoredLayout {
  std::string Header;
  std::vector<std::size_t> CageLineLengths;
};

// Reads the block "#n" directly from the lines, independent of the validator.
std::vector<TStoredLayout> ReadBlock(const TLayoutLines& lines, int n) {
  std::vector<TStoredLayout> layouts;
  const auto start = FindLine(lines, SizeHeader(n));
  if (!start) {
    return layouts;
  }
  const auto nn = static_cast<std::size_t>(n);
  std::size_t q = *start + 2;
  while (q < lines.size() && lines[q] != "[") {
    TStoredLayout layout{lines[q], {}};
    // Skips the layout header and its 2n wall lines; what follows up to the next "[" is one line
    // per cage. For n = 3 that is 7 lines, so in layout 3-7 the first cage line read is "1112".
    for (q += 2 * nn + 1; q < lines.size() && !lines[q].starts_with('['); ++q) {
      layout.CageLineLengths.push_back(lines[q].size());
    }
    layouts.push_back(layout);
  }
  return layouts;
}

struct TSizeCase {
  int Size;
  int Layouts;
  std::size_t MinCages;
  std::size_t MaxCages;
  std::vector<int> StoredOrder;  // empty: 1..m ascending
};

// GoogleTest finds this through the parameter's namespace and shows the size in failure messages.
void PrintTo(const TSizeCase& c, std::ostream* os) {
  *os << "size " << c.Size;
}

class CatalogueSizeTest : public testing::TestWithParam<TSizeCase> {};

TEST_P(CatalogueSizeTest, CountsRangesAndOrder) {
  const TSizeCase& c = GetParam();
  const TLayoutLines lines = LoadCatalogue();
  const auto start = FindLine(lines, SizeHeader(c.Size));
  ASSERT_TRUE(start.has_value());
  ASSERT_LT(*start + 1, lines.size());
  EXPECT_EQ(lines[*start + 1], std::to_string(c.Layouts));

  const std::vector<TStoredLayout> layouts = ReadBlock(lines, c.Size);
  // Has to stop the test on a mismatch, because the loop below indexes order by layout position.
  ASSERT_EQ(layouts.size(), static_cast<std::size_t>(c.Layouts));
  std::vector<int> order = c.StoredOrder;
  if (order.empty()) {
    for (int k = 1; k <= c.Layouts; ++k) {
      order.push_back(k);
    }
  }
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const std::string expected = LayoutHeader(c.Size, order[i]);
    EXPECT_EQ(layouts[i].Header, expected) << "position " << i + 1;
    const std::size_t cages = layouts[i].CageLineLengths.size();
    EXPECT_GE(cages, c.MinCages) << layouts[i].Header;
    EXPECT_LE(cages, c.MaxCages) << layouts[i].Header;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CatalogueSizeTest,
                         testing::Values(TSizeCase{3, 7, 4, 5, {7, 6, 1, 2, 3, 4, 5}},
                                         TSizeCase{4, 11, 6, 9, {11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 2}},
                                         TSizeCase{5, 11, 10, 11, {}}, TSizeCase{6, 12, 13, 18, {}},
                                         TSizeCase{7, 10, 19, 24, {}}, TSizeCase{8, 5, 25, 28, {}}),
                         [](const testing::TestParamInfo<TSizeCase>& param) {
                           return Concat({"Size", std::to_string(param.param.Size)});
                         });

TEST(CatalogueShapeTest, LineCountAndCageSizeMix) {
  const TLayoutLines lines = LoadCatalogue();
  // The 56 layouts take 660 lines for headers and walls, the cages 766, and the six blocks 3 each
  // for size header, count and end mark: 1444.
  EXPECT_EQ(lines.size(), 1444u);
  // Indexed by line length. A cell takes two characters, x then y, so lengths 2, 4, 6 and 8 stand
  // for cages of one to four cells: 71 + 2 * 444 + 3 * 207 + 4 * 44 = 1756 cells, the area of all
  // the boards together.
  std::array<int, 9> byLength{};
  for (int n = 3; n <= 8; ++n) {
    for (const TStoredLayout& layout : ReadBlock(lines, n)) {
      for (const std::size_t length : layout.CageLineLengths) {
        ASSERT_LT(length, byLength.size()) << layout.Header;
        ++byLength[length];
      }
    }
  }
  EXPECT_EQ(byLength[2], 71);
  EXPECT_EQ(byLength[4], 444);
  EXPECT_EQ(byLength[6], 207);
  EXPECT_EQ(byLength[8], 44);
}

struct TExampleCase {
  const char* Name;
  std::vector<std::string> Lines;
};

void PrintTo(const TExampleCase& c, std::ostream* os) {
  *os << c.Name;
}

class CatalogueExampleTest : public testing::TestWithParam<TExampleCase> {};

TEST_P(CatalogueExampleTest, StoredVerbatim) {
  const std::vector<std::string>& expected = GetParam().Lines;
  const TLayoutLines lines = LoadCatalogue();
  const auto at = FindLine(lines, expected.front());
  ASSERT_TRUE(at.has_value());
  // Checked before the copy, since forming an iterator past the end is undefined.
  ASSERT_LE(*at + expected.size(), lines.size());
  const std::vector<std::string> stored(lines.begin() + static_cast<std::ptrdiff_t>(*at),
                                        lines.begin() + static_cast<std::ptrdiff_t>(*at + expected.size()));
  EXPECT_EQ(stored, expected);
  ASSERT_LT(*at + expected.size(), lines.size());
  // The comparison above covers just the expected lines, so an additional cage stored after them
  // would otherwise go unnoticed.
  EXPECT_TRUE(lines[*at + expected.size()].starts_with('[')) << "the example has more cages";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CatalogueExampleTest,
    testing::Values(TExampleCase{"Layout3_7",
                                 {"[3-7", "1", "1", "2", "2", "12", "1", "1112", "1323", "2131", "223233"}},
                    TExampleCase{"Layout4_11",
                                 {"[4-11", "2", "2", "13", "2", "13", "123", "23", "2", "1121", "121322",
                                  "1424", "2333", "31413242", "434434"}}),
    [](const testing::TestParamInfo<TExampleCase>& param) { return param.param.Name; });

}  // namespace
}  // namespace zellaro
