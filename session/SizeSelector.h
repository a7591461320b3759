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

// Where refused text came from. Typed characters, an input method's among them, are refused with
// a beep; pasted, dropped and cut text is ignored without one.
enum class TTextSource { Typed, Composed, Pasted, Dropped, Cut };
[[nodiscard]] bool RefusalBeeps(TTextSource source);

// The modifier keys held with a key, as each frontend reads them (a keypad key's flag is none).
struct TModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Meta = false;
};

// Enter deals, Esc ends, and the board's arrows and Space act only when pressed bare; with a
// modifier they do nothing anywhere.
[[nodiscard]] constexpr bool IsBare(TModifiers held) {
  return !held.Shift && !held.Ctrl && !held.Alt && !held.Meta;
}
// A character typed on the board is read as a reading key when it is typed text, Shift
// included, and never when it is a shortcut.
[[nodiscard]] constexpr bool IsTyped(TModifiers held) {
  return !held.Ctrl && !held.Alt && !held.Meta;
}

// The keys and gestures a frontend may see on the selector. Only the arrows step it; PageUp,
// PageDown and the wheel, which toolkits make step by ten or by one, do nothing.
enum class TSelectorInput { Up, Down, PageUp, PageDown, WheelUp, WheelDown };
// The steps the input makes (+1 or -1), or 0. Up and Down step with Shift and Ctrl held too, as a
// spin box's do; with Alt or Meta, which the system and the browser keep for their own keys,
// they do nothing.
[[nodiscard]] int SelectorSteps(TSelectorInput input, TModifiers held = {});

// A held selector arrow. The press steps at once; the frontend then runs one timer for the
// delay the press returns and asks Tick() each time it fires. While the pointer is off the arrow
// the ticks step nothing, and they step again when it comes back. Release, lost capture, lost
// focus and a hidden window all end it.
class TSpinRepeat final {
 public:
  struct TTick {
    int Steps = 0;              // to make now: the arrow's, or 0
    std::optional<int> NextMs;  // when to tick again; none once the arrow is let go
  };
  // An arrow was pressed (steps +1 or -1): returns the steps to make now and when to tick.
  TTick Press(int steps);
  void PointerOver(bool over);
  [[nodiscard]] TTick Tick() const;
  void End();
  [[nodiscard]] bool Held() const { return steps_ != 0; }

 private:
  int steps_ = 0;
  bool over_ = false;
};

}  // namespace zellaro::session
