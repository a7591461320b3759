#pragma once

#include <optional>
#include <string_view>

// The rules of the board size selector, the same in every frontend. The selector shows text;
// only its arrows and the Up and Down keys change it, but Delete can still empty it.
namespace zellaro::session {

inline constexpr int SizeSelectorStart = 6;

// The board size the shown text stands for: its number when that is 3..8, otherwise 3.
[[nodiscard]] int SizeFromText(std::string_view text);

// The value one step (steps = +1 or -1, or more) leads to from the shown text, or none when the
// step would leave 3..8, which changes nothing and starts no game. From text that is not a
// number the step starts at 3, and what it puts there is always a change.
[[nodiscard]] std::optional<int> StepSize(std::string_view text, int steps);

// Whether the selector takes an edit of its shown text from `before` to `after`: only one that
// deletes a run of characters, as Delete and Backspace do. Typed, pasted, dropped and composed
// (input method) text is refused, whatever way it came in.
[[nodiscard]] bool SelectorTakesEdit(std::string_view before, std::string_view after);

}  // namespace zellaro::session
