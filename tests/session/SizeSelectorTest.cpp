#include "session/SizeSelector.h"
#include "session/WindowLayout.h"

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

TEST(SizeSelector, OnlyTheArrowKeysStep) {
  EXPECT_EQ(SelectorSteps(TSelectorInput::Up), 1);
  EXPECT_EQ(SelectorSteps(TSelectorInput::Down), -1);
  for (const TSelectorInput other : {TSelectorInput::PageUp, TSelectorInput::PageDown,
                                     TSelectorInput::WheelUp, TSelectorInput::WheelDown}) {
    EXPECT_EQ(SelectorSteps(other), 0) << static_cast<int>(other);
  }
}

// The same keys with each modifier: what steps the selector, deals on Enter, moves on the board
// and reads a letter there. Shift and Ctrl keep the selector's arrows, Alt and Meta take them;
// only bare keys deal and move; a letter reads with Shift alone.
struct ModifierCase {
  const char* name;
  TModifiers held;
  int up;
  bool bare;
  bool typed;
};

class HeldModifiers : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(HeldModifiers, DecideWhatAKeyDoes) {
  const ModifierCase& c = GetParam();
  EXPECT_EQ(SelectorSteps(TSelectorInput::Up, c.held), c.up);
  EXPECT_EQ(SelectorSteps(TSelectorInput::Down, c.held), -c.up);
  EXPECT_EQ(SelectorSteps(TSelectorInput::PageUp, c.held), 0);
  EXPECT_EQ(IsBare(c.held), c.bare);
  EXPECT_EQ(IsTyped(c.held), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldModifiers,
    ::testing::Values(ModifierCase{"None", {}, 1, true, true},
                      ModifierCase{"Shift", {.Shift = true}, 1, false, true},
                      ModifierCase{"Ctrl", {.Ctrl = true}, 1, false, false},
                      ModifierCase{"CtrlShift", {.Shift = true, .Ctrl = true}, 1, false, false},
                      ModifierCase{"Alt", {.Alt = true}, 0, false, false},
                      ModifierCase{"AltShift", {.Shift = true, .Alt = true}, 0, false, false},
                      ModifierCase{"Meta", {.Meta = true}, 0, false, false},
                      ModifierCase{"CtrlAlt", {.Ctrl = true, .Alt = true}, 0, false, false}),
    [](const ::testing::TestParamInfo<ModifierCase>& row) { return std::string(row.param.name); });

TEST(SizeSelector, TypedTextBeepsOtherRefusalsAreSilent) {
  EXPECT_TRUE(RefusalBeeps(TTextSource::Typed));
  EXPECT_TRUE(RefusalBeeps(TTextSource::Composed));
  EXPECT_FALSE(RefusalBeeps(TTextSource::Pasted));
  EXPECT_FALSE(RefusalBeeps(TTextSource::Dropped));
  EXPECT_FALSE(RefusalBeeps(TTextSource::Cut));
}

// The held arrow's timers as the window has them, pinned here alone: every other test and script
// takes them from session/WindowLayout.h.
constexpr int kDelayMs = 400;     // SpinRepeatDelayMs
constexpr int kIntervalMs = 100;  // SpinRepeatIntervalMs

// A held arrow, driven as a frontend drives it: each letter is an event, and the steps made and
// the next timer are read after each. P = press (up), T = the timer fired, O = pointer off the
// arrow, B = back on it, E = released, lost capture, lost focus or hidden.
struct RepeatCase {
  const char* name;
  const char* events;
  const char* steps;  // one digit per event: the steps made then
  const char* timer;  // per event: d = the delay is next, i = the interval, - = no timer
};

class HeldArrow : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(HeldArrow, StepsOnlyWhileHeldOverTheArrow) {
  TSpinRepeat repeat;
  std::string steps;
  std::string timer;
  std::optional<int> pending;
  for (const char event : std::string(GetParam().events)) {
    TSpinRepeat::TTick tick;
    switch (event) {
      case 'P': tick = repeat.Press(1); break;
      case 'T': tick = repeat.Tick(); break;
      case 'O':
        repeat.PointerOver(false);
        tick.NextMs = pending;
        break;
      case 'B':
        repeat.PointerOver(true);
        tick.NextMs = pending;
        break;
      case 'E': repeat.End(); break;
      default: FAIL() << event;
    }
    pending = tick.NextMs;
    steps += static_cast<char>('0' + tick.Steps);
    timer += !tick.NextMs ? '-' : *tick.NextMs == kDelayMs ? 'd' : *tick.NextMs == kIntervalMs ? 'i' : '?';
  }
  EXPECT_EQ(steps, GetParam().steps);
  EXPECT_EQ(timer, GetParam().timer) << "d is " << kDelayMs
                                     << " ms (SpinRepeatDelayMs in session/WindowLayout.h is "
                                     << layout::SpinRepeatDelayMs << "), i " << kIntervalMs
                                     << " ms (SpinRepeatIntervalMs there is " << layout::SpinRepeatIntervalMs
                                     << ")";
}

INSTANTIATE_TEST_SUITE_P(
    SizeSelector, HeldArrow,
    ::testing::Values(RepeatCase{"PressStepsThenDelayThenInterval", "PTTT", "1111", "diii"},
                      RepeatCase{"ReleaseEndsIt", "PTET", "1100", "di--"},
                      RepeatCase{"OffTheArrowPausesBackResumes", "PTOTTBT", "1100001", "diiiiii"},
                      RepeatCase{"EndedWhileOffStaysEnded", "POETBT", "100000", "dd----"},
                      RepeatCase{"APressAfterTheEndStartsAgain", "PETPT", "10011", "d--di"},
                      RepeatCase{"TicksWithoutAPressDoNothing", "TBT", "000", "---"}),
    [](const ::testing::TestParamInfo<RepeatCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zellaro::session
