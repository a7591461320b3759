/*
 * Checks the catalogue validator from both sides: a valid catalogue must give no messages, and a
 * damaged one must give a message that names the place and the broken rule. WithBlock3 joins a
 * handwritten size-3 block to the shipped lines from "#4" on, so a fixture's damage lies in that
 * block. The parameterised test feeds the kBrokenCases table through this path and searches the
 * resulting messages. Further tests damage the shipped catalogue itself by adding, cutting or
 * removing lines.
 */
#include "model/Validator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Catalogue.h"

namespace zellaro {
namespace {

// A valid size-3 block with one layout (the shape of the 3x3 worked example).
constexpr const char* kGoodBlock3 =
    "#3\n1\n[3-1\n1\n1\n2\n2\n12\n1\n"
    "1112\n1323\n2131\n223233\n[\n";

// The shipped catalogue from "#4" on, so that a fixture only needs to spell out its size-3 block.
TLayoutLines RestOfShipped() {
  const TLayoutLines shipped = LoadCatalogue();
  const auto from = FindLine(shipped, "#4");
  // Without a "#4" line the result is empty, and a fixture then consists of its size-3 block
  // alone.
  if (!from) {
    return {};
  }
  return TLayoutLines(shipped.begin() + static_cast<std::ptrdiff_t>(*from), shipped.end());
}

// The shipped lines follow the fixture's own directly. This is what BlockNotClosed relies on: with
// no closing "[" its cage lines run straight into "#4".
TLayoutLines WithBlock3(const std::string& block3) {
  TLayoutLines lines = SplitLines(block3);
  const TLayoutLines rest = RestOfShipped();
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// Comparing this text with "" instead of testing for emptiness makes a failing check print the
// messages themselves.
std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& m : messages) {
    text += m + "\n";
  }
  return text;
}

TEST(ValidatorTest, ShippedCatalogueIsValid) {
  const TLayoutLines shipped = LoadCatalogue();
  // An empty list would let the loops of the truncation and missing-line tests pass without
  // checking anything.
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(Joined(ValidateCatalogue(shipped)), "");
}

TEST(ValidatorTest, GoodFixtureIsValid) {
  EXPECT_EQ(Joined(ValidateCatalogue(WithBlock3(kGoodBlock3))), "");
}

struct TBrokenCase {
  const char* Name;
  std::string Block3;  // size-3 block as catalogue text
  const char* Where;   // the block or layout the message must name
  const char* Rule;    // words of the rule the message must name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TBrokenCase. It prints the case name instead of the raw bytes of the struct.
void PrintTo(const TBrokenCase& c, std::ostream* os) {
  *os << c.Name;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += line + "\n";
  }
  return text;
}

const std::string kWalls = "1\n1\n2\n2\n12\n1\n";
// Cells are digit pairs, column first: "223233" is the cage (2,2), (3,2), (3,3). The four lines
// cover the nine cells once and agree with kWalls, so a case that swaps one part keeps the other
// valid.
const std::string kCages = "1112\n1323\n2131\n223233\n";

const TBrokenCase kBrokenCases[] = {
    {"EmptyLine", "#3\n1\n[3-1\n1\n\n1\n2\n2\n12\n1\n" + kCages + "[\n", "[3-1]", "is empty"},
    {"ForeignCharacter", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n22323x\n[\n", "[3-1]",
     "character other than digits"},
    {"SizesOutOfOrder", "#4\n1\n[\n", "#3", "expected size header \"#3\""},
    {"CountNotNumber", "#3\n-1\n[3-1\n" + kWalls + kCages + "[\n", "#3", "is not a number"},
    {"CountLeadingZero", "#3\n01\n[3-1\n" + kWalls + kCages + "[\n", "#3", "leading zero"},
    {"CountZero", "#3\n0\n[\n", "#3", "at least 1"},
    {"HeaderLeadingZero", "#3\n1\n[3-01\n" + kWalls + kCages + "[\n", "[3-01]", "leading zero"},
    {"HeaderOutOfRange", "#3\n1\n[3-2\n" + kWalls + kCages + "[\n", "[3-2]", "out of range 1..1"},
    {"HeaderTwice", "#3\n2\n[3-1\n" + kWalls + kCages + "[3-1\n" + kWalls + kCages + "[\n", "[3-1]",
     "more than once"},
    {"LayoutMissing", "#3\n2\n[3-1\n" + kWalls + kCages + "[\n", "#3", "[3-2] missing"},
    {"HeaderOfOtherSize", "#3\n1\n[4-1\n" + kWalls + kCages + "[\n", "#3", "not of the form \"[3-k\""},
    {"HeaderWithoutNumber", "#3\n1\n[3-\n" + kWalls + kCages + "[\n", "#3", "not of the form"},
    {"BlockNotClosed", "#3\n1\n[3-1\n" + kWalls + kCages, "#3", "missing closing \"[\""},
    {"TooFewWallLines", "#3\n1\n[3-1\n1\n1\n[\n", "[3-1]", "has 2 wall lines, needs 6"},
    {"WallDigitOnBorder", "#3\n1\n[3-1\n13\n1\n2\n2\n12\n1\n" + kCages + "[\n", "[3-1]",
     "row wall line 1 \"13\" holds wall digit outside 1..2"},
    {"ColumnWallDigitTooLarge", "#3\n1\n[3-1\n1\n1\n2\n2\n12\n9\n" + kCages + "[\n", "[3-1]",
     "column wall line 3 \"9\" holds wall digit outside"},
    {"WallZeroMixed", "#3\n1\n[3-1\n01\n1\n2\n2\n12\n1\n" + kCages + "[\n", "[3-1]", "mixes \"0\""},
    {"WallDigitRepeated", "#3\n1\n[3-1\n11\n1\n2\n2\n12\n1\n" + kCages + "[\n", "[3-1]",
     "repeats wall digit 1"},
    {"CageLineOddLength", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n22323\n[\n", "[3-1]",
     "must hold 2, 4, 6 or 8 digits"},
    {"CageLineTooLong", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n2232333132\n[\n", "[3-1]",
     "must hold 2, 4, 6 or 8 digits"},
    {"CellOffBoard", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n223234\n[\n", "[3-1]", "off the board"},
    {"CellDigitZero", "#3\n1\n[3-1\n" + kWalls + "1110\n1323\n2131\n223233\n[\n", "[3-1]", "off the board"},
    {"CellRepeatedInCage", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n223222\n[\n", "[3-1]",
     "repeats cell (2,2)"},
    {"CageNotConnected", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n113122\n[\n", "[3-1]",
     "not orthogonally connected"},
    {"ClueNotTopLeft", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n322233\n[\n", "[3-1]",
     "topmost, then leftmost"},
    {"ClueBelowOtherCell", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n333222\n[\n", "[3-1]",
     "topmost, then leftmost"},
    {"TwoCellSecondAbove", "#3\n1\n[3-1\n" + kWalls + "1211\n1323\n2131\n223233\n[\n", "[3-1]",
     "right of or below the first"},
    {"TwoCellNotNeighbours", "#3\n1\n[3-1\n" + kWalls + "1113\n1323\n2131\n223233\n[\n", "[3-1]",
     "right of or below the first"},
    {"CellInTwoCages", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n223233\n33\n[\n", "[3-1]",
     "cell (3,3) lies in more than one cage"},
    {"CellUncovered", "#3\n1\n[3-1\n" + kWalls + "1112\n1323\n2131\n2232\n[\n", "[3-1]",
     "cell (3,3) lies in no cage"},
    {"TooManyCages", "#3\n1\n[3-1\n" + kWalls + Repeated("11", 41) + "[\n", "[3-1]",
     "has 41 cages, at most 40"},
    {"WallMissing", "#3\n1\n[3-1\n0\n1\n2\n2\n12\n1\n" + kCages + "[\n", "[3-1]",
     "no wall right of cell (1,1)"},
    {"WallInsideCage", "#3\n1\n[3-1\n1\n1\n2\n12\n12\n1\n" + kCages + "[\n", "[3-1]",
     "wall below cell (1,1)"},
    {"WallBetweenCagesMissing", "#3\n1\n[3-1\n1\n1\n2\n2\n1\n1\n" + kCages + "[\n", "[3-1]",
     "no wall below cell (2,2)"},
};

class ValidatorBrokenTest : public testing::TestWithParam<TBrokenCase> {};

// One damaged block can draw several messages: the 41 cages of TooManyCages, for example, also
// share cell (1,1). So it is enough that a single message both starts with the place and a colon
// and contains the words of the rule.
TEST_P(ValidatorBrokenTest, NamesLayoutAndRule) {
  const TBrokenCase& c = GetParam();
  const std::vector<std::string> messages = ValidateCatalogue(WithBlock3(c.Block3));
  const std::string expected = std::string(c.Where) + ": ";
  bool found = false;
  for (const std::string& m : messages) {
    found |= m.starts_with(expected) && m.find(c.Rule) != std::string::npos;
  }
  EXPECT_TRUE(found) << "wanted " << expected << "... " << c.Rule << "\ngot:\n" << Joined(messages);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, ValidatorBrokenTest, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<TBrokenCase>& param) { return param.param.Name; });

TEST(ValidatorTest, LineAfterTheLastBlock) {
  TLayoutLines lines = LoadCatalogue();
  lines.push_back("5");
  const std::vector<std::string> messages = ValidateCatalogue(lines);
  // Stops the test when the list is empty, since front() below needs an element. The exact count
  // also shows that the stray line causes no follow-up messages.
  ASSERT_EQ(messages.size(), 1u) << Joined(messages);
  EXPECT_NE(messages.front().find("extra lines after the closing"), std::string::npos);
}

TEST(ValidatorTest, EmptyCatalogue) {
  EXPECT_FALSE(ValidateCatalogue({}).empty());
}

// Every cut of a valid catalogue leaves it incomplete, and the validator must say so without
// reading past the end.
TEST(ValidatorTest, EveryTruncationIsRejected) {
  const TLayoutLines shipped = LoadCatalogue();
  // Starts with no lines and stops one short of the full catalogue, which is valid and would be
  // accepted.
  for (std::size_t size = 0; size < shipped.size(); ++size) {
    const TLayoutLines cut(shipped.begin(), shipped.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ValidateCatalogue(cut).empty()) << "accepted the first " << size << " lines";
  }
}

// Losing any single line breaks a header, a wall count, the coverage or the outline.
TEST(ValidatorTest, EveryMissingLineIsRejected) {
  const TLayoutLines shipped = LoadCatalogue();
  for (std::size_t gone = 0; gone < shipped.size(); ++gone) {
    // A fresh copy for each round, so that exactly one line is gone at a time.
    TLayoutLines lines = shipped;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(gone));
    EXPECT_FALSE(ValidateCatalogue(lines).empty()) << "accepted without line " << gone + 1;
  }
}

}  // namespace
}  // namespace zellaro
