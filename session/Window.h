#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"
#include "session/SizeSelector.h"

// The whole window's behaviour: a frontend hands every input it gets to TWindow and does what
// the answer says. Nothing about keys, focus, the selector's text or the repeat is decided in a
// frontend.
namespace zellaro::session {

// The window's controls, named as the window's definition names them in the comments.
enum class TControl {
  None,
  Window,
  Board,         // PBox
  Selector,      // SpinEdit1's field
  SelectorUp,    // its up arrow
  SelectorDown,  // its down arrow
  NewGame,       // Button2
  Hint,          // Button1
  Highlight,     // Checkbox1
  Rules,         // Memo1
  Congratulation,
  RepeatTimer,  // the held arrow's repeat: it only ticks
  Panel,        // Panel1 itself and the gaps between its controls: no control
  Label,        // Label1, which names the field and is no control either
};

// The keys the window tells apart; any other key is Character (a letter or digit key, by the
// letter the layout puts on it) or Other.
enum class TKey {
  Other,
  Character,
  Enter,
  Escape,
  Tab,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Space,
  Backspace,
  Delete,
  Insert,
};

enum class TInputKind {
  Key,        // a key went down in the control that has the focus
  Text,       // text that reached the control outside a key (a toolkit's own character message)
  Edit,       // the control's own editing proposes a new text (Control) or brings text in
  Press,      // a pointer button went down on the control
  Release,    // and up
  Move,       // the pointer moved, while a button is held, over Control (None: over nothing)
  Wheel,      // a wheel turned over the control
  Activate,   // a button was clicked, the check box switched, by whatever means
  FocusIn,    // the control got the keyboard focus
  FocusOut,   // it lost it
  Shown,      // the window came on screen
  Hidden,     // it went off screen
  Active,     // the window became the active one
  Inactive,   // it stopped being the active one
  Tick,       // the repeat timer fired (RepeatTimer)
  Painted,    // the drawing an answer asked for is on screen
  Closed,     // the congratulation was dismissed
  CellPress,  // an assistive technology pressed a cell
  CellFocus,  // an assistive technology moved the focus to a cell
};

// Where the text of an Edit came from.
// Control: the control edited its own text (a deletion, a phone keyboard's word, whatever the
// toolkit's editing did), and Text is what the control would show now.
enum class TEditSource { Control, Typed, Composed, Pasted, Dropped, Cut };

// Pointer buttons, as every toolkit numbers them in its own way.
enum class TButton { Left, Middle, Right, Other };

struct TInput {
  TControl Control = TControl::Window;
  TInputKind Kind = TInputKind::Key;
  TKey Key = TKey::Other;
  char Character = 0;  // Key::Character: the key's letter or digit, upper case
  TModifiers Held;
  std::string Text;  // Key and Text: what the key types, if anything; Edit: see TEditSource
  TEditSource Source = TEditSource::Typed;
  TButton Button = TButton::Left;
  double X = 0;  // Press on the board: in the paint area's pixels, as finely as known
  double Y = 0;
  int Width = 0;  // the paint area's size in its pixels
  int Height = 0;
  int Delta = 0;  // Wheel: above 0 away from the player
  TCell Cell;     // CellPress, CellFocus
  // A key in the selector: its field's selection, in bytes of its text; the caret where they are
  // equal.
  int SelectionStart = 0;
  int SelectionEnd = 0;
};

inline TInput MakeInput(TControl control, TInputKind kind) {
  TInput input;
  input.Control = control;
  input.Kind = kind;
  return input;
}

struct TAnswer {
  // The control's own handling of the input must not happen (the key, the press, the edit is
  // the window's).
  bool Handled = false;
  bool Redraw = false;
  bool Beep = false;
  // The selector shows this now, with the caret there (none: at its end).
  std::optional<std::string> SelectorText;
  std::optional<int> Caret;
  // An Edit of the rules: this goes in at the selection instead of what came.
  std::optional<std::string> Insert;
  std::optional<bool> Checked;
  std::optional<std::string> Announce;
  // Move the keyboard focus there; SelectAll: as Tab does, with the field's text selected.
  std::optional<TControl> Focus;
  bool SelectAll = false;
  // Assistive technology: a new board (its cells are all new), the cells named otherwise now,
  // and the cell that holds the focus now that the cursor moved or the board got the focus: the
  // frontends hand the focus to that cell, wherever assistive technology had it.
  bool NewBoard = false;
  // With a redraw: the board's side, and the cell Tab reaches on it (the cursor's).
  int BoardSize = 0;
  std::optional<TCell> Cursor;
  std::vector<TCell> Renamed;
  std::optional<TCell> FocusedCell;
  // The focused cell a step changed: Announce says its new entry, so its new name is told without
  // an event that has it read again.
  std::optional<TCell> Stepped;
  // The repeat: start the timer for this many ms, or stop it.
  std::optional<int> TimerMs;
  bool StopTimer = false;
  // Once this answer's drawing is on screen, say so with Painted.
  bool AfterPaint = false;
  // Open the congratulation now, and say Closed when it is dismissed.
  bool Congratulate = false;
  // End the program (Esc); a browser page, which cannot close its tab, does nothing.
  bool End = false;
};

// One line of what an answer asks for, the same on every frontend: the transcripts the tests
// compare. An answer that asks for nothing is "".
[[nodiscard]] std::string Describe(const TAnswer& answer);

class TWindow final {
 public:
  explicit TWindow(std::optional<std::uint64_t> seed = std::nullopt);
  TWindow(std::unique_ptr<RandomSource> random, TLayoutLines layoutLines);

  TAnswer Handle(const TInput& input);

  // The controls in the order Tab walks them; the rules take no tab stop.
  [[nodiscard]] static const std::vector<TControl>& TabOrder();
  // The control that has the focus when the window first opens.
  static constexpr TControl FirstFocus = TControl::Highlight;

  // What the controls show now.
  [[nodiscard]] const std::string& SelectorText() const { return selectorText_; }
  [[nodiscard]] bool Checked() const { return session_.Highlight(); }
  [[nodiscard]] TControl Focus() const { return focus_; }

  // The game's session, for drawing and for the accessible cells, and its board.
  [[nodiscard]] const TSession& Session() const { return session_; }
  [[nodiscard]] const TGameState& Game() const { return session_.Game(); }
  // Draws the board; the only thing a repaint may call.
  void Render(view::IPaintArea& area) { session_.Render(area); }

 private:
  // Sets up boards where a test needs one; the program has no such call.
  friend class TTestPeer;

  TAnswer Key(const TInput& input);
  TAnswer ButtonKey(const TInput& input);
  TAnswer SelectorKey(const TInput& input);
  TAnswer SelectorEdit(const TInput& input);
  // Delete (forwards) or Backspace, a character or (wholeWord) up to the word's end.
  TAnswer Erase(const TInput& input, bool forwards, bool wholeWord);
  TAnswer Step(int steps);
  TAnswer Deal();
  TAnswer Press(const TInput& input);
  // What a press does besides moving the focus.
  TAnswer PressOn(const TInput& input);
  TAnswer TabFrom(TControl from, bool backwards);
  // Refused input: a beep or none, and the field's text put back where the toolkit may have
  // changed it already.
  TAnswer Refused(bool beep, bool putBack = false);
  TAnswer EndRepeat();
  // What the game answered, with what assistive technology must hear of it.
  TAnswer Follow(TAfter after, bool cursorMoved = false);

  TSession session_;
  std::string selectorText_;
  TControl focus_ = FirstFocus;
  bool shown_ = false;
  TSpinRepeat repeat_;
  TControl heldArrow_ = TControl::None;
  TCellNamesTold told_;
};

}  // namespace zellaro::session
