#include "session/SizeSelector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zellaro::session {
namespace {

struct TextCase {
  const char* text;
  int size;
};

class SizeFromTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(SizeFromTextTable, ReadsTheShownSizeOrTheMinimum) {
  EXPECT_EQ(SizeFromText(GetParam().text), GetParam().size) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(SizeSelector, SizeFromTextTable,
                         ::testing::Values(TextCase{"6", 6}, TextCase{"3", 3}, TextCase{"8", 8},
                                           TextCase{" 7 ", 7}, TextCase{"", 3}, TextCase{"   ", 3},
                                           TextCase{"x", 3}, TextCase{"7a", 3}, TextCase{"9", 3},
                                           TextCase{"2", 3}, TextCase{"-4", 3}, TextCase{"99999999999", 3}));

struct StepCase {
  const char* text;
  int steps;
  std::optional<int> result;
};

class StepSizeTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepSizeTable, StepsWithinTheRangeOrNotAtAll) {
  EXPECT_EQ(StepSize(GetParam().text, GetParam().steps), GetParam().result)
      << '"' << GetParam().text << "\" " << GetParam().steps;
}

INSTANTIATE_TEST_SUITE_P(SizeSelector, StepSizeTable,
                         ::testing::Values(StepCase{"6", 1, 7}, StepCase{"6", -1, 5},
                                           StepCase{"8", 1, std::nullopt}, StepCase{"3", -1, std::nullopt},
                                           StepCase{"5", 10, 8}, StepCase{"8", 10, std::nullopt},
                                           StepCase{"", 1, 4}, StepCase{"", -1, 3}, StepCase{"", 10, 8}));

struct EditCase {
  const char* name;
  const char* before;
  const char* after;
  bool taken;
};

class SelectorEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(SelectorEdits, TakeOnlyDeletions) {
  EXPECT_EQ(SelectorTakesEdit(GetParam().before, GetParam().after), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    SizeSelector, SelectorEdits,
    ::testing::Values(EditCase{"Backspace", "6", "", true}, EditCase{"DeleteInTheMiddle", "678", "68", true},
                      EditCase{"DeleteASelection", "6789", "69", true}, EditCase{"Typed", "6", "67", false},
                      EditCase{"Replaced", "6", "7", false}, EditCase{"Unchanged", "6", "6", false},
                      EditCase{"ComposedAroundADigit", "6",
                               "6\xF0\x9F\x98\x80"
                               "7",
                               false},
                      EditCase{"ShorterButNotADeletion", "678", "76", false}),
    [](const ::testing::TestParamInfo<EditCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zellaro::session
