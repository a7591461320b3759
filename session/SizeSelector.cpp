#include "session/SizeSelector.h"

#include <algorithm>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "session/WindowLayout.h"

namespace zellaro::session {

namespace {

// The number the text holds when it is a size, ignoring surrounding blanks as the controls do.
std::optional<int> ShownSize(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const std::optional<int> value = DecimalNumber(text, kMaxBoardSize);
  if (!value || !IsBoardSize(*value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int SizeFromText(std::string_view text) {
  return ShownSize(text).value_or(kMinBoardSize);
}

std::optional<int> StepSize(std::string_view text, int steps) {
  const std::optional<int> shown = ShownSize(text);
  if (!shown) {
    return std::clamp(kMinBoardSize + steps, kMinBoardSize, kMaxBoardSize);
  }
  const int target = std::clamp(*shown + steps, kMinBoardSize, kMaxBoardSize);
  if (target == *shown) {
    return std::nullopt;
  }
  return target;
}

bool SelectorTakesEdit(std::string_view before, std::string_view after) {
  if (after.size() >= before.size()) {
    return false;
  }
  const auto prefix = static_cast<std::size_t>(
      std::mismatch(after.begin(), after.end(), before.begin()).first - after.begin());
  return before.ends_with(after.substr(prefix));
}

bool RefusalBeeps(TTextSource source) {
  return source == TTextSource::Typed || source == TTextSource::Composed;
}

int SelectorSteps(TSelectorInput input, TModifiers held) {
  if (held.Alt || held.Meta) {
    return 0;
  }
  switch (input) {
    case TSelectorInput::Up: return 1;
    case TSelectorInput::Down: return -1;
    case TSelectorInput::PageUp:
    case TSelectorInput::PageDown:
    case TSelectorInput::WheelUp:
    case TSelectorInput::WheelDown: return 0;
  }
  return 0;
}

TSpinRepeat::TTick TSpinRepeat::Press(int steps) {
  steps_ = steps;
  over_ = true;
  return {steps_, layout::SpinRepeatDelayMs};
}

void TSpinRepeat::PointerOver(bool over) {
  over_ = over;
}

TSpinRepeat::TTick TSpinRepeat::Tick() const {
  if (!Held()) {
    return {};
  }
  return {over_ ? steps_ : 0, layout::SpinRepeatIntervalMs};
}

void TSpinRepeat::End() {
  steps_ = 0;
  over_ = false;
}

}  // namespace zellaro::session
