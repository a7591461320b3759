#include "session/Window.h"

#include <algorithm>
#include <utility>

#include "model/Catalogue.h"
#include "session/Texts.h"

namespace zellaro::session {

namespace {

constexpr std::string_view ControlName(TControl control) {
  switch (control) {
    case TControl::None: return "None";
    case TControl::Window: return "Window";
    case TControl::Board: return "Board";
    case TControl::Selector: return "Selector";
    case TControl::SelectorUp: return "SelectorUp";
    case TControl::SelectorDown: return "SelectorDown";
    case TControl::NewGame: return "NewGame";
    case TControl::Hint: return "Hint";
    case TControl::Highlight: return "Highlight";
    case TControl::Rules: return "Rules";
    case TControl::Congratulation: return "Congratulation";
    case TControl::RepeatTimer: return "RepeatTimer";
    case TControl::Panel: return "Panel";
    case TControl::Label: return "Label";
  }
  return "None";
}

bool IsArrowOrField(TControl control) {
  return control == TControl::Selector || control == TControl::SelectorUp ||
         control == TControl::SelectorDown;
}

// Where a press takes the focus, or nowhere (None). The field, its arrows and the rules take it
// from the left and the right button, as a text field takes it before its menu would open; the
// buttons and the check box only from the left one, the only button they answer. The board takes
// none from a press (Tab reaches it), and neither do the panel, its label and gaps, or the window
// while the congratulation is open; the middle and other buttons take it nowhere.
TControl PressFocus(TControl control, TButton button) {
  if (button == TButton::Left &&
      (control == TControl::NewGame || control == TControl::Hint || control == TControl::Highlight)) {
    return control;
  }
  if (button != TButton::Left && button != TButton::Right) {
    return TControl::None;
  }
  return IsArrowOrField(control) ? TControl::Selector : control == TControl::Rules ? control : TControl::None;
}

// Text that would show in the field: anything but control characters.
bool IsPrintable(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text.front()) >= 0x20 && text.front() != 0x7F;
}

std::string Quoted(std::string_view text) {
  return '"' + std::string(text) + '"';
}

}  // namespace

std::string Describe(const TAnswer& answer) {
  std::vector<std::string> parts;
  if (answer.Handled) {
    parts.emplace_back("handled");
  }
  if (answer.Redraw) {
    parts.emplace_back("redraw");
  }
  if (answer.NewBoard) {
    parts.emplace_back("board");
  }
  if (!answer.Renamed.empty()) {
    parts.push_back("renamed=" + std::to_string(answer.Renamed.size()));
  }
  if (answer.Stepped) {
    parts.push_back("stepped=" + std::to_string(answer.Stepped->X) + "," + std::to_string(answer.Stepped->Y));
  }
  if (answer.BoardSize != 0) {
    parts.push_back("n=" + std::to_string(answer.BoardSize));
  }
  if (answer.Cursor) {
    parts.push_back("cursor=" + std::to_string(answer.Cursor->X) + "," + std::to_string(answer.Cursor->Y));
  }
  if (answer.FocusedCell) {
    parts.push_back("cell=" + std::to_string(answer.FocusedCell->X) + "," +
                    std::to_string(answer.FocusedCell->Y));
  }
  if (answer.SelectorText) {
    parts.push_back("size=" + Quoted(*answer.SelectorText));
  }
  if (answer.Caret) {
    parts.push_back("caret=" + std::to_string(*answer.Caret));
  }
  if (answer.Insert) {
    parts.push_back("insert=" + Quoted(*answer.Insert));
  }
  if (answer.Checked) {
    parts.push_back(std::string("checked=") + (*answer.Checked ? "1" : "0"));
  }
  if (answer.Beep) {
    parts.emplace_back("beep");
  }
  if (answer.Announce) {
    parts.push_back("say=" + Quoted(*answer.Announce));
  }
  if (answer.Focus) {
    parts.push_back("focus=" + std::string(ControlName(*answer.Focus)));
  }
  if (answer.SelectAll) {
    parts.emplace_back("select-all");
  }
  if (answer.TimerMs) {
    parts.push_back("timer=" + std::to_string(*answer.TimerMs));
  }
  if (answer.StopTimer) {
    parts.emplace_back("stop");
  }
  if (answer.AfterPaint) {
    parts.emplace_back("after-paint");
  }
  if (answer.Congratulate) {
    parts.emplace_back("congratulate");
  }
  if (answer.End) {
    parts.emplace_back("end");
  }
  std::string line;
  for (const std::string& part : parts) {
    line += (line.empty() ? "" : " ") + part;
  }
  return line;
}

TWindow::TWindow(std::optional<std::uint64_t> seed)
    : session_(seed), selectorText_(std::to_string(SizeSelectorStart)) {}

TWindow::TWindow(std::unique_ptr<RandomSource> random, TLayoutLines layoutLines)
    : session_(std::move(random), std::move(layoutLines)), selectorText_(std::to_string(SizeSelectorStart)) {}

const std::vector<TControl>& TWindow::TabOrder() {
  static const std::vector<TControl> order{TControl::Highlight, TControl::NewGame, TControl::Hint,
                                           TControl::Selector, TControl::Board};
  return order;
}

TAnswer TWindow::Handle(const TInput& input) {
  switch (input.Kind) {
    case TInputKind::Key: return Key(input);
    case TInputKind::Text:
      // A toolkit may make a character of a key held with the Win key; it types nothing.
      if (input.Held.Meta && IsPrintable(input.Text) &&
          (input.Control == TControl::Board || IsArrowOrField(input.Control))) {
        TAnswer answer;
        answer.Handled = true;
        return answer;
      }
      if (input.Control == TControl::Board) {
        return Follow(session_.BoardLetter(input.Text));
      }
      if (input.Control == TControl::Selector && IsPrintable(input.Text)) {
        return Refused(RefusalBeeps(TTextSource::Typed));
      }
      // The rules keep their lines, whatever key would break one.
      if (input.Control == TControl::Rules && (input.Text == "\r" || input.Text == "\n")) {
        TAnswer answer;
        answer.Handled = true;
        return answer;
      }
      return {};
    case TInputKind::Edit:
      if (input.Control == TControl::Selector) {
        return SelectorEdit(input);
      }
      if (input.Control == TControl::Rules && input.Source != TEditSource::Control && !input.Text.empty()) {
        TAnswer answer;
        answer.Handled = true;
        answer.Insert = texts::OnOneLine(input.Text);
        return answer;
      }
      return {};
    case TInputKind::Press: return Press(input);
    case TInputKind::Release: {
      TAnswer answer = input.Button == TButton::Left ? EndRepeat() : TAnswer{};
      // The middle button's release would paste the system's selection into the field.
      answer.Handled = input.Control == TControl::Selector && input.Button == TButton::Middle;
      return answer;
    }
    case TInputKind::Move:
      if (repeat_.Held()) {
        repeat_.PointerOver(input.Control == heldArrow_);
      }
      return {};
    case TInputKind::Wheel: {
      if (!IsArrowOrField(input.Control)) {
        return {};
      }
      TAnswer answer;
      answer.Handled = true;
      if (const int steps = SelectorSteps(
              input.Delta > 0 ? TSelectorInput::WheelUp : TSelectorInput::WheelDown, input.Held);
          steps != 0) {
        answer = Step(steps);
      }
      return answer;
    }
    case TInputKind::Activate:
      switch (input.Control) {
        case TControl::NewGame: return Deal();
        case TControl::Hint: return Follow(session_.Hint());
        case TControl::Highlight: {
          TAnswer answer = Follow(session_.SetHighlight(!session_.Highlight()));
          answer.Checked = session_.Highlight();
          return answer;
        }
        default: return {};
      }
    case TInputKind::FocusIn:
      focus_ = input.Control == TControl::SelectorUp || input.Control == TControl::SelectorDown
                   ? TControl::Selector
                   : input.Control;
      if (input.Control == TControl::Board) {
        TAnswer answer = Follow(session_.SetBoardFocus(true));
        if (IsBoardSize(session_.Game().BoardSize)) {
          answer.FocusedCell = session_.Cursor();
        }
        return answer;
      }
      return {};
    case TInputKind::FocusOut:
      if (input.Control == TControl::Board) {
        return Follow(session_.SetBoardFocus(false));
      }
      return IsArrowOrField(input.Control) ? EndRepeat() : TAnswer{};
    // The first showing deals the first game and puts the focus where the window starts with it.
    case TInputKind::Shown: {
      TAnswer answer = Follow(session_.Shown(selectorText_));
      if (!shown_) {
        shown_ = true;
        answer.Focus = FirstFocus;
      }
      return answer;
    }
    // The window gets its focus back where it was, which not every toolkit does by itself; as
    // the congratulation closes, its Closed brings it.
    case TInputKind::Active: {
      TAnswer answer = Follow(session_.Activate(selectorText_));
      if (!session_.CongratulationActive()) {
        answer.Focus = focus_;
      }
      return answer;
    }
    case TInputKind::Hidden:
    case TInputKind::Inactive: return EndRepeat();
    case TInputKind::Tick: {
      const TSpinRepeat::TTick tick = repeat_.Tick();
      TAnswer answer = tick.Steps != 0 ? Step(tick.Steps) : TAnswer{};
      answer.TimerMs = tick.NextMs;
      answer.StopTimer = !tick.NextMs;
      return answer;
    }
    case TInputKind::Painted: {
      TAnswer answer;
      answer.Congratulate = session_.CongratulationDue();
      return answer;
    }
    case TInputKind::Closed: {
      session_.CongratulationClosed();
      TAnswer answer;
      answer.Focus = focus_;
      return answer;
    }
    case TInputKind::CellPress: {
      TAnswer answer = Follow(session_.PressCell(input.Cell));
      if (IsOnBoard(session_.Game(), input.Cell) && focus_ == TControl::Board) {
        answer.Stepped = input.Cell;
      }
      return answer;
    }
    case TInputKind::CellFocus: {
      TAnswer answer = Follow(session_.FocusCell(input.Cell), true);
      if (focus_ != TControl::Board) {
        answer.Focus = TControl::Board;
      }
      return answer;
    }
  }
  return {};
}

TAnswer TWindow::Key(const TInput& input) {
  // The congratulation's keys, and those of whatever else is not the window's, are their own.
  if (input.Control == TControl::Congratulation || input.Control == TControl::None) {
    return {};
  }
  const TModifiers& held = input.Held;
  switch (input.Key) {
    // Enter deals wherever the focus is; with a modifier it does nothing, not even press the
    // focused button or break a line of the rules.
    case TKey::Enter: {
      TAnswer answer = IsBare(held) ? Deal() : TAnswer{};
      answer.Handled = true;
      return answer;
    }
    case TKey::Escape:
      if (IsBare(held)) {
        TAnswer answer;
        answer.Handled = true;
        answer.End = true;
        return answer;
      }
      return {};
    // Ctrl, Alt and Meta with Tab belong to the system and the browser; where one reaches the
    // window, it moves no focus (Qt's widgets would with Meta).
    case TKey::Tab:
      if (!held.Ctrl && !held.Alt && !held.Meta) {
        return TabFrom(input.Control, held.Shift);
      }
      return Refused(false);
    default: break;
  }
  if (IsArrowOrField(input.Control)) {
    return SelectorKey(input);
  }
  if (input.Control == TControl::NewGame || input.Control == TControl::Hint ||
      input.Control == TControl::Highlight) {
    return ButtonKey(input);
  }
  // Ctrl+J and Ctrl+M are a line feed and a return to some edits (Win32's, with the Win key
  // too): the rules keep their lines with them too.
  if (input.Control == TControl::Rules && held.Ctrl && !held.Alt && input.Key == TKey::Character &&
      (input.Character == 'J' || input.Character == 'M')) {
    TAnswer answer;
    answer.Handled = true;
    return answer;
  }
  // Ctrl+V and Shift+Insert paste into the rules bare only, as in Qt's edits: Win32's would
  // with Shift, Ctrl or the Win key held too.
  if (input.Control == TControl::Rules && !held.Alt &&
      ((input.Key == TKey::Character && input.Character == 'V' && held.Ctrl && (held.Shift || held.Meta)) ||
       (input.Key == TKey::Insert && held.Shift && (held.Ctrl || held.Meta)))) {
    TAnswer answer;
    answer.Handled = true;
    return answer;
  }
  if (input.Control != TControl::Board) {
    return {};
  }
  std::optional<TBoardKey> key;
  if (IsBare(held)) {
    switch (input.Key) {
      case TKey::Left: key = TBoardKey::Left; break;
      case TKey::Right: key = TBoardKey::Right; break;
      case TKey::Up: key = TBoardKey::Up; break;
      case TKey::Down: key = TBoardKey::Down; break;
      case TKey::Space: key = TBoardKey::Press; break;
      default: break;
    }
  }
  if (key) {
    TAnswer answer = Follow(session_.BoardKey(*key), *key != TBoardKey::Press);
    answer.Handled = true;
    if (*key == TBoardKey::Press && IsBoardSize(session_.Game().BoardSize)) {
      answer.Stepped = session_.Cursor();
    }
    return answer;
  }
  if (IsTyped(held) && !input.Text.empty()) {
    return Follow(session_.BoardLetter(input.Text));
  }
  // A letter or Space held with the Win key does nothing, and no toolkit may make a character of
  // it.
  if (held.Meta && (input.Key == TKey::Character || input.Key == TKey::Space)) {
    TAnswer answer;
    answer.Handled = true;
    return answer;
  }
  return {};
}

// The field takes deletions by Delete and Backspace and nothing else: every other key that
// would change its text is the window's, and does nothing or is refused.
// A button's and the check box's keys: Space presses them, bare, as every toolkit's would; the
// arrows move no focus between them (Qt's buttons would), and a modified Space presses nothing.
TAnswer TWindow::ButtonKey(const TInput& input) {
  TAnswer answer;
  switch (input.Key) {
    case TKey::Space:
      if (IsBare(input.Held)) {
        answer = Handle(MakeInput(input.Control, TInputKind::Activate));
      }
      break;
    case TKey::Left:
    case TKey::Right:
    case TKey::Up:
    case TKey::Down: break;
    default: return {};
  }
  answer.Handled = true;
  return answer;
}

TAnswer TWindow::SelectorKey(const TInput& input) {
  const TModifiers& held = input.Held;
  const bool systemKey = held.Alt || held.Meta;
  const bool ctrlOnly = held.Ctrl && !systemKey;
  TAnswer handled;
  handled.Handled = true;
  switch (input.Key) {
    case TKey::Up:
    case TKey::Down:
    case TKey::PageUp:
    case TKey::PageDown: {
      const TSelectorInput selector = input.Key == TKey::Up       ? TSelectorInput::Up
                                      : input.Key == TKey::Down   ? TSelectorInput::Down
                                      : input.Key == TKey::PageUp ? TSelectorInput::PageUp
                                                                  : TSelectorInput::PageDown;
      if (const int steps = SelectorSteps(selector, held); steps != 0) {
        return Step(steps);
      }
      // With the Win key they move no caret either (Win32's field would).
      return systemKey && !held.Meta ? TAnswer{} : handled;
    }
    case TKey::Left:
    case TKey::Right:
    case TKey::Home:
    case TKey::End: return {};
    // Ctrl+Backspace would take a word with it: refused, as a typed key is.
    case TKey::Backspace: return held.Ctrl || systemKey ? Refused(true) : Erase(input, false, false);
    case TKey::Delete:
      if (held.Shift && !held.Ctrl) {
        return Refused(RefusalBeeps(TTextSource::Cut));
      }
      return systemKey ? handled : Erase(input, true, held.Ctrl);
    // Win32's field pastes on Ctrl+Shift+Insert too.
    case TKey::Insert:
      if (held.Shift && !held.Ctrl) {
        return Refused(RefusalBeeps(TTextSource::Pasted));
      }
      return held.Shift ? handled : TAnswer{};
    case TKey::Character:
      if (ctrlOnly) {
        switch (input.Character) {
          case 'V': return Refused(RefusalBeeps(TTextSource::Pasted));
          case 'X': return Refused(RefusalBeeps(TTextSource::Cut));
          // Ctrl+A selects all bare only: Win32's field would with Shift too.
          case 'A': return held.Shift ? handled : TAnswer{};
          // Undo, redo and the line editors' deletions would bring back or take text other
          // than Delete and Backspace do.
          case 'Z':
          case 'Y':
          case 'K':
          case 'U':
          case 'D':
          case 'H':
          case 'W': return handled;
          default: return {};
        }
      }
      break;
    default: break;
  }
  // A key held with the Win key or Alt types nothing, whatever text the toolkit made of it; nor
  // does Ctrl+Space, of which Win32 makes a space.
  const bool typedKey = input.Key == TKey::Space || input.Key == TKey::Character || IsPrintable(input.Text);
  if ((held.Meta || held.Alt || (held.Ctrl && input.Key == TKey::Space)) && typedKey) {
    return handled;
  }
  if (IsTyped(held) && IsPrintable(input.Text)) {
    return Refused(RefusalBeeps(TTextSource::Typed));
  }
  return {};
}

// The deletions are the window's own, so that they are the same everywhere: toolkits disagree
// on what Ctrl+Delete takes from a selection.
TAnswer TWindow::Erase(const TInput& input, bool forwards, bool wholeWord) {
  const auto size = static_cast<int>(selectorText_.size());
  int from = std::clamp(std::min(input.SelectionStart, input.SelectionEnd), 0, size);
  int to = std::clamp(std::max(input.SelectionStart, input.SelectionEnd), 0, size);
  if (from == to) {
    const auto isPart = [this](int at) {
      return (static_cast<unsigned char>(selectorText_[static_cast<std::size_t>(at)]) & 0xC0) == 0x80;
    };
    if (forwards && wholeWord) {
      while (to < size && selectorText_[static_cast<std::size_t>(to)] == ' ') {
        ++to;
      }
      while (to < size && selectorText_[static_cast<std::size_t>(to)] != ' ') {
        ++to;
      }
    } else if (forwards && to < size) {
      do {
        ++to;
      } while (to < size && isPart(to));
    } else if (!forwards && from > 0) {
      do {
        --from;
      } while (from > 0 && isPart(from));
    }
  }
  TAnswer answer;
  answer.Handled = true;
  if (from == to) {
    return answer;
  }
  selectorText_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  answer.SelectorText = selectorText_;
  answer.Caret = from;
  return answer;
}

// What the field's own editing did: a deletion is taken (a phone's keyboard deletes without a
// key the window hears), anything else is put back.
TAnswer TWindow::SelectorEdit(const TInput& input) {
  if (input.Source == TEditSource::Control) {
    if (input.Text == selectorText_) {
      return {};
    }
    if (SelectorTakesEdit(selectorText_, input.Text)) {
      selectorText_ = input.Text;
      return {};
    }
    return Refused(false, true);
  }
  const TTextSource source = input.Source == TEditSource::Composed  ? TTextSource::Composed
                             : input.Source == TEditSource::Pasted  ? TTextSource::Pasted
                             : input.Source == TEditSource::Dropped ? TTextSource::Dropped
                             : input.Source == TEditSource::Cut     ? TTextSource::Cut
                                                                    : TTextSource::Typed;
  // A composition that ends with nothing (cancelled) beeps for nothing, but what it replaced in
  // the field comes back all the same.
  return Refused(RefusalBeeps(source) && !input.Text.empty(), true);
}

TAnswer TWindow::Refused(bool beep, bool putBack) {
  TAnswer answer;
  answer.Handled = true;
  answer.Beep = beep;
  if (putBack) {
    answer.SelectorText = selectorText_;
  }
  return answer;
}

TAnswer TWindow::Step(int steps) {
  TAnswer answer;
  answer.Handled = true;
  if (const std::optional<int> next = StepSize(selectorText_, steps)) {
    selectorText_ = std::to_string(*next);
    answer = Deal();
    answer.SelectorText = selectorText_;
  }
  return answer;
}

TAnswer TWindow::Deal() {
  TAnswer answer = Follow(session_.NewGameFromSelector(selectorText_));
  answer.Handled = true;
  return answer;
}

TAnswer TWindow::Press(const TInput& input) {
  TAnswer answer = PressOn(input);
  if (const TControl to = PressFocus(input.Control, input.Button); to != TControl::None && to != focus_) {
    answer.Focus = to;
    focus_ = to;
  }
  return answer;
}

TAnswer TWindow::PressOn(const TInput& input) {
  switch (input.Control) {
    case TControl::Board: {
      TAnswer answer = Follow(session_.Click(input.X, input.Y, input.Width, input.Height));
      answer.Handled = true;
      return answer;
    }
    case TControl::SelectorUp:
    case TControl::SelectorDown: {
      TAnswer answer;
      if (input.Button == TButton::Left) {
        heldArrow_ = input.Control;
        const TSpinRepeat::TTick tick = repeat_.Press(input.Control == TControl::SelectorUp ? 1 : -1);
        answer = Step(tick.Steps);
        answer.TimerMs = tick.NextMs;
      }
      answer.Handled = true;
      return answer;
    }
    // The middle button would paste the system's selection into the field.
    case TControl::Selector: {
      TAnswer answer;
      answer.Handled = input.Button == TButton::Middle;
      return answer;
    }
    default: return {};
  }
}

TAnswer TWindow::TabFrom(TControl from, bool backwards) {
  const std::vector<TControl>& order = TabOrder();
  if (from == TControl::SelectorUp || from == TControl::SelectorDown) {
    from = TControl::Selector;
  }
  TControl next = FirstFocus;
  // The rules, which Tab does not stop at, hand on to the controls above and below them.
  if (from == TControl::Rules) {
    next = backwards ? TControl::NewGame : TControl::Hint;
  } else if (const auto at = std::find(order.begin(), order.end(), from); at != order.end()) {
    const auto index = static_cast<std::size_t>(at - order.begin());
    next = order[(index + (backwards ? order.size() - 1 : 1)) % order.size()];
  }
  // The held arrow's repeat ends with the press of Tab, wherever the focus was.
  TAnswer answer = EndRepeat();
  answer.Handled = true;
  answer.Focus = next;
  answer.SelectAll = next == TControl::Selector;
  focus_ = next;
  return answer;
}

TAnswer TWindow::EndRepeat() {
  if (!repeat_.Held()) {
    return {};
  }
  repeat_.End();
  heldArrow_ = TControl::None;
  TAnswer answer;
  answer.StopTimer = true;
  return answer;
}

TAnswer TWindow::Follow(TAfter after, bool cursorMoved) {
  TAnswer answer;
  answer.Announce = session_.TakeAnnouncement();
  if (after == TAfter::Nothing) {
    return answer;
  }
  answer.Redraw = true;
  TCellNamesTold::TChanges changes = told_.Update(session_);
  answer.NewBoard = changes.NewBoard;
  answer.BoardSize = session_.Game().BoardSize;
  if (IsBoardSize(answer.BoardSize)) {
    answer.Cursor = session_.Cursor();
  }
  answer.Renamed = std::move(changes.Renamed);
  if (cursorMoved && focus_ == TControl::Board) {
    answer.FocusedCell = session_.Cursor();
  }
  answer.AfterPaint = after == TAfter::RedrawAndCongratulate;
  return answer;
}

}  // namespace zellaro::session
