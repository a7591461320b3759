#pragma once

// The window's behaviour as scripts of input, each step with the answers it must bring, read from
// window-scripts.txt (built into the tests). The session runs them itself; each frontend's test performs the
// same steps with its toolkit's real events and must record the same answers.

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "session/Texts.h"
#include "session/Window.h"
#include "session/WindowLayout.h"
#include "tests/support/WindowScriptsText.h"
#include "view/BoardView.h"

namespace zellaro::testing {

struct TScriptStep {
  std::string Line;  // as written, for messages
  std::string Verb;
  std::vector<std::string> Args;
  std::string Expected;  // the answers' descriptions joined by " ; ", or ""
};

struct TScript {
  std::string Name;
  std::vector<TScriptStep> Steps;
  // Device pixels per pixel of the drawing that a frontend runs the script at, where it can choose.
  std::vector<double> Ratios{1};
};

// Every script starts on a new window of this seed, shown and active, with the focus where the
// window puts it first.
inline constexpr std::uint64_t ScriptSeed = 1;
// The board's paint area on the desktop, in its pixels.
inline constexpr int ScriptAreaWidth = session::layout::PBox.Width;
inline constexpr int ScriptAreaHeight = session::layout::PBox.Height;

inline std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, at);) {
    parts.push_back(part);
  }
  return parts;
}

inline TCell CellWritten(const std::string& text) {
  const std::vector<std::string> xy = Split(text, ',');
  if (xy.size() != 2) {
    throw std::runtime_error("not a cell X,Y: " + text);
  }
  return {std::stoi(xy[0]), std::stoi(xy[1])};
}

inline std::vector<std::int32_t> EntriesWritten(const std::string& text) {
  std::vector<std::int32_t> entries;
  for (const std::string& entry : Split(text, ',')) {
    entries.push_back(std::stoi(entry));
  }
  return entries;
}

// The text a placeholder stands for, made by the session's own texts from the parts written (a
// cell as X,Y, an entry 0 for none):
//   {NewBoardText N}  {CellName X,Y ENTRY CLUE CELLS [CLUEX,CLUEY]}  {RowReading ROW E,E,…}
//   {ColumnReading COLUMN E,E,…}  {CageReading CLUE X,Y=E …}  {Edge}  {SpinRepeatDelayMs}
//   {SpinRepeatIntervalMs}
inline std::string Placeholder(const std::string& written) {
  namespace texts = session::texts;
  const std::vector<std::string> words = Split(written, ' ');
  const std::string& name = words.empty() ? written : words.front();
  const auto arg = [&](std::size_t i) -> const std::string& {
    if (i >= words.size()) {
      throw std::runtime_error("too few parts in {" + written + "}");
    }
    return words[i];
  };
  if (name == "NewBoardText") {
    return texts::NewBoardText(std::stoi(arg(1)));
  }
  if (name == "CellName") {
    std::optional<texts::TCageLabel> cage;
    if (words.size() > 3) {
      cage = texts::TCageLabel{arg(3), std::stoi(arg(4)), std::nullopt};
      if (words.size() > 5) {
        cage->ClueCell = CellWritten(arg(5));
      }
    }
    return texts::CellNameFrom(CellWritten(arg(1)), std::stoi(arg(2)), false, cage);
  }
  if (name == "RowReading" || name == "ColumnReading") {
    const std::vector<std::int32_t> entries = EntriesWritten(arg(2));
    return name == "RowReading" ? texts::RowReadingFrom(std::stoi(arg(1)), entries)
                                : texts::ColumnReadingFrom(std::stoi(arg(1)), entries);
  }
  if (name == "CageReading") {
    std::vector<std::pair<TCell, std::int32_t>> cells;
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::vector<std::string> cellAndEntry = Split(words[i], '=');
      cells.emplace_back(CellWritten(cellAndEntry.at(0)), std::stoi(cellAndEntry.at(1)));
    }
    return texts::CageReadingFrom({arg(1), static_cast<int>(cells.size()), std::nullopt}, cells);
  }
  if (name == "Edge") {
    return std::string(texts::Edge);
  }
  if (name == "SpinRepeatDelayMs") {
    return std::to_string(session::layout::SpinRepeatDelayMs);
  }
  if (name == "SpinRepeatIntervalMs") {
    return std::to_string(session::layout::SpinRepeatIntervalMs);
  }
  throw std::runtime_error("no placeholder {" + written + "}");
}

// The answers as the session gives them: every {…} replaced by what it stands for.
inline std::string Resolved(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) {
      throw std::runtime_error("an unclosed { in " + text);
    }
    out += text.substr(at, open - at) + Placeholder(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out + text.substr(at);
}

inline std::vector<TScript> ReadScripts(const std::string& text = WindowScriptsText) {
  std::istringstream file(text);
  std::vector<TScript> scripts;
  std::string line;
  while (std::getline(file, line)) {
    if (Trimmed(line).empty() || Trimmed(line).front() == '#') {
      continue;
    }
    if (line.rfind("script ", 0) == 0) {
      std::istringstream words(line.substr(7));
      TScript script;
      words >> script.Name;
      for (std::string word; words >> word;) {
        if (word.rfind("ratios=", 0) != 0) {
          throw std::runtime_error("not a script's option: " + word);
        }
        script.Ratios.clear();
        std::istringstream ratios(word.substr(7));
        for (std::string ratio; std::getline(ratios, ratio, ',');) {
          script.Ratios.push_back(std::stod(ratio));
        }
      }
      scripts.push_back(std::move(script));
      continue;
    }
    if (scripts.empty()) {
      throw std::runtime_error("step before any script: " + line);
    }
    TScriptStep step;
    step.Line = Trimmed(line);
    const auto arrow = step.Line.find("=>");
    if (arrow == std::string::npos) {
      throw std::runtime_error("step without =>: " + line);
    }
    step.Expected = Resolved(Trimmed(step.Line.substr(arrow + 2)));
    std::istringstream words(step.Line.substr(0, arrow));
    words >> step.Verb;
    for (std::string word; words >> word;) {
      step.Args.push_back(word);
    }
    scripts.back().Steps.push_back(std::move(step));
  }
  return scripts;
}

inline const std::map<std::string, session::TControl>& ControlNames() {
  using session::TControl;
  static const std::map<std::string, TControl> names{{"None", TControl::None},
                                                     {"Window", TControl::Window},
                                                     {"Board", TControl::Board},
                                                     {"Selector", TControl::Selector},
                                                     {"SelectorUp", TControl::SelectorUp},
                                                     {"SelectorDown", TControl::SelectorDown},
                                                     {"NewGame", TControl::NewGame},
                                                     {"Hint", TControl::Hint},
                                                     {"Highlight", TControl::Highlight},
                                                     {"Rules", TControl::Rules},
                                                     {"Panel", TControl::Panel},
                                                     {"Label", TControl::Label}};
  return names;
}

inline session::TControl ControlNamed(const std::string& name) {
  const auto& names = ControlNames();
  const auto found = names.find(name);
  if (found == names.end()) {
    throw std::runtime_error("no control " + name);
  }
  return found->second;
}

inline std::string ControlText(session::TControl control) {
  for (const auto& [name, named] : ControlNames()) {
    if (named == control) {
      return name;
    }
  }
  return "Congratulation or RepeatTimer";
}

// "Ctrl+Shift+Up": the key and what is held with it. A letter or digit is that key; what it types
// is its letter (upper case with Shift) when neither Ctrl, Alt nor Meta is held.
struct TKeyStroke {
  session::TKey Key = session::TKey::Other;
  char Character = 0;
  session::TModifiers Held;
  std::string Text;
};

inline TKeyStroke ParseKey(const std::string& written) {
  using session::TKey;
  TKeyStroke stroke;
  std::string rest = written;
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string modifier = rest.substr(0, plus);
    rest = rest.substr(plus + 1);
    if (modifier == "Shift") {
      stroke.Held.Shift = true;
    } else if (modifier == "Ctrl") {
      stroke.Held.Ctrl = true;
    } else if (modifier == "Alt") {
      stroke.Held.Alt = true;
    } else if (modifier == "Meta") {
      stroke.Held.Meta = true;
    } else {
      throw std::runtime_error("no modifier " + modifier);
    }
  }
  static const std::map<std::string, TKey> keys{
      {"Enter", TKey::Enter},         {"Escape", TKey::Escape}, {"Tab", TKey::Tab},
      {"Left", TKey::Left},           {"Right", TKey::Right},   {"Up", TKey::Up},
      {"Down", TKey::Down},           {"PageUp", TKey::PageUp}, {"PageDown", TKey::PageDown},
      {"Home", TKey::Home},           {"End", TKey::End},       {"Space", TKey::Space},
      {"Backspace", TKey::Backspace}, {"Delete", TKey::Delete}, {"Insert", TKey::Insert}};
  if (const auto found = keys.find(rest); found != keys.end()) {
    stroke.Key = found->second;
    if (stroke.Key == TKey::Space && session::IsTyped(stroke.Held)) {
      stroke.Text.assign(1, ' ');
    }
    return stroke;
  }
  if (rest.size() != 1 || !std::isalnum(static_cast<unsigned char>(rest[0]))) {
    throw std::runtime_error("no key " + written);
  }
  stroke.Key = TKey::Character;
  stroke.Character = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
  if (session::IsTyped(stroke.Held)) {
    const auto c = static_cast<unsigned char>(stroke.Character);
    stroke.Text = std::string(1, static_cast<char>(stroke.Held.Shift ? c : std::tolower(c)));
  }
  return stroke;
}

// Where a press on the board lands, in the paint area's pixels, from a press step's arguments
// after the button: "X Y" is the centre of cell (X, Y); "X Y DX DY" is that far from the cell's
// top left corner (X or Y one past the board: from its far edge); none is the area's corner.
inline std::pair<double, double> BoardPoint(int boardSize, const std::vector<std::string>& args) {
  if (args.size() < 4) {
    return {1, 1};
  }
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, boardSize, ScriptAreaWidth, ScriptAreaHeight);
  const bool offset = args.size() > 5;
  const double dx = offset ? std::stod(args.at(4)) : geometry.CellSize / 2.0;
  const double dy = offset ? std::stod(args.at(5)) : geometry.CellSize / 2.0;
  return {origin.OriginX + (std::stoi(args.at(2)) - 1) * geometry.CellSize + dx,
          origin.OriginY + (std::stoi(args.at(3)) - 1) * geometry.CellSize + dy};
}

inline session::TButton ButtonNamed(const std::string& name) {
  if (name == "left") {
    return session::TButton::Left;
  }
  if (name == "right") {
    return session::TButton::Right;
  }
  if (name == "middle") {
    return session::TButton::Middle;
  }
  // The fourth and fifth buttons, which a browser takes for going back and forth.
  if (name == "back" || name == "forward") {
    return session::TButton::Other;
  }
  throw std::runtime_error("no button " + name);
}

// What the window shows, for the scripts' "check" steps: size="6" focus=Board checked=0
// cursor=3,2 (the cell Tab reaches on the board).
// Selection: the field's, start and end in bytes, where the frontend can tell it and the field
// has the focus.
struct TShownState {
  std::string SizeText;
  session::TControl Focus = session::TControl::None;
  bool Checked = false;
  TCell Cursor;
  std::optional<std::pair<int, int>> Selection;
};

inline std::string ShownText(const TShownState& shown) {
  std::string text = "size=\"" + shown.SizeText + "\" focus=" + ControlText(shown.Focus) +
                     " checked=" + (shown.Checked ? "1" : "0") + " cursor=" + std::to_string(shown.Cursor.X) +
                     "," + std::to_string(shown.Cursor.Y);
  if (shown.Selection) {
    text += " selection=" + std::to_string(shown.Selection->first) + "-" +
            std::to_string(shown.Selection->second);
  }
  return text;
}

// Whether a frontend shows what the session's own window shows after the same steps: the field's
// text, the focus, the box, the cursor, and the field's selection where both can tell it. A
// toolkit that typed, moved the focus or selected on its own differs here even where the answers
// are the same.
inline std::string ShownDiffers(const TShownState& wanted, const TShownState& shown) {
  const bool selectionDiffers = wanted.Selection && shown.Selection &&
                                wanted.Focus == session::TControl::Selector &&
                                *wanted.Selection != *shown.Selection;
  if (wanted.SizeText != shown.SizeText || wanted.Focus != shown.Focus || wanted.Checked != shown.Checked ||
      wanted.Cursor != shown.Cursor || selectionDiffers) {
    return "shows " + ShownText(shown) + "\n    wanted: " + ShownText(wanted);
  }
  return "";
}

// Whether the state shown matches every part a check step names; the first part that differs,
// or "".
inline std::string StateDiffers(const TScriptStep& step, const TShownState& shown) {
  for (const std::string& arg : step.Args) {
    const auto equals = arg.find('=');
    const std::string key = arg.substr(0, equals);
    const std::string value = arg.substr(equals + 1);
    if (key == "size" && value != '"' + shown.SizeText + '"') {
      return "size is \"" + shown.SizeText + "\", not " + value;
    }
    if (key == "focus" && ControlNamed(value) != shown.Focus) {
      return "focus is elsewhere than " + value;
    }
    if (const std::string cursor = std::to_string(shown.Cursor.X) + "," + std::to_string(shown.Cursor.Y);
        key == "cursor" && value != cursor) {
      return "the cursor is on " + cursor + ", not " + value;
    }
    if (key == "checked" && (value == "1") != shown.Checked) {
      return "the box is not " + value;
    }
  }
  return "";
}

// Names a test after its script, as test names may be written.
struct TScriptName {
  template <class TParamInfo>
  std::string operator()(const TParamInfo& row) const {
    std::string name;
    for (const char c : row.param.Name) {
      name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
  }
};

// Whether an input is the drawing's or the congratulation's, whose answers come when the toolkit
// gets to them: a frontend's transcript gives them at the script's "painted" step.
inline bool AfterThePaint(const session::TInput& input) {
  return input.Kind == session::TInputKind::Painted || input.Kind == session::TInputKind::Closed;
}

// Joins the answers of one step the way every transcript does.
class TTranscript final {
 public:
  void Add(const session::TAnswer& answer) {
    const std::string line = session::Describe(answer);
    if (!line.empty()) {
      text_ += (text_.empty() ? "" : " ; ") + line;
    }
  }
  std::string Take() { return std::exchange(text_, std::string()); }

 private:
  std::string text_;
};

// What a frontend's test records of its window: the steps' answers, and apart from them those
// that come once the toolkit gets to the drawing and the congratulation, which a "painted" step
// waits for.
class TScriptRecorder final {
 public:
  void Add(const session::TInput& input, const session::TAnswer& answer) {
    (AfterThePaint(input) ? painted_ : step_).Add(answer);
    ticks_ += input.Kind == session::TInputKind::Tick ? 1 : 0;
    paintPending_ = (paintPending_ || answer.AfterPaint) && input.Kind != session::TInputKind::Painted;
    boxes_ += answer.Congratulate ? 1 : 0;
    closes_ += input.Kind == session::TInputKind::Closed ? 1 : 0;
  }
  std::string TakeStep() { return step_.Take(); }
  std::string TakePainted() { return painted_.Take(); }
  [[nodiscard]] int Ticks() const { return ticks_; }
  // Until the drawing asked for has been reported, and every congratulation has been closed.
  [[nodiscard]] bool PaintSettled() const { return !paintPending_ && boxes_ == closes_; }

 private:
  TTranscript step_;
  TTranscript painted_;
  int ticks_ = 0;
  bool paintPending_ = false;
  int boxes_ = 0;
  int closes_ = 0;
};

// A paint area the size of the scripts' board that shows nothing: the board is laid out on it,
// but not drawn.
class TBlankArea final : public view::IPaintArea {
 public:
  [[nodiscard]] int Width() const override { return ScriptAreaWidth; }
  [[nodiscard]] int Height() const override { return ScriptAreaHeight; }
  [[nodiscard]] std::unique_ptr<view::IOffscreenImage> CreateImage(int /*width*/, int /*height*/) override {
    return nullptr;
  }
  void CopyToArea(view::IOffscreenImage& /*image*/) override {}
};

// The session's own transcript: a frontend that does exactly what each answer says, with the
// field's editing as every toolkit does it when the field's text is selected whole (as Tab
// leaves it) or empty.
class TReferenceWindow final {
 public:
  TReferenceWindow() : window_(ScriptSeed) {
    Handle(session::MakeInput(session::TControl::Window, session::TInputKind::Shown));
    Handle(session::MakeInput(session::TControl::Window, session::TInputKind::Active));
    transcript_.Take();
  }

  // Performs one step; returns the answers it brought.
  std::string Do(const TScriptStep& step) {
    using session::MakeInput;
    using session::TControl;
    using session::TInputKind;
    const auto& args = step.Args;
    if (step.Verb == "key") {
      const TKeyStroke stroke = ParseKey(args.at(0));
      session::TInput input = MakeInput(focus_, TInputKind::Key);
      input.Key = stroke.Key;
      input.Character = stroke.Character;
      input.Held = stroke.Held;
      input.Text = stroke.Text;
      input.SelectionStart = std::min(selection_.first, selection_.second);
      input.SelectionEnd = std::max(selection_.first, selection_.second);
      const bool inField = focus_ == TControl::Selector;
      const session::TAnswer answer = Handle(input);
      if (!answer.Handled && inField) {
        FieldKey(stroke);
      }
      // The rules paste what the clipboard holds.
      const bool pastes = (stroke.Key == session::TKey::Character && stroke.Character == 'V' &&
                           stroke.Held.Ctrl && !stroke.Held.Shift && !stroke.Held.Alt && !stroke.Held.Meta) ||
                          (stroke.Key == session::TKey::Insert && stroke.Held.Shift && !stroke.Held.Ctrl &&
                           !stroke.Held.Alt && !stroke.Held.Meta);
      if (!answer.Handled && focus_ == TControl::Rules && pastes && !clipboard_.empty()) {
        session::TInput edit = MakeInput(TControl::Rules, TInputKind::Edit);
        edit.Text = clipboard_;
        edit.Source = session::TEditSource::Pasted;
        Handle(edit);
      }
    } else if (step.Verb == "compose" || step.Verb == "paste") {
      // Every frontend pastes with Ctrl+V, whose key the window hears first.
      if (step.Verb == "paste") {
        session::TInput key = MakeInput(focus_, TInputKind::Key);
        key.Key = session::TKey::Character;
        key.Character = 'V';
        key.Held.Ctrl = true;
        key.SelectionStart = std::min(selection_.first, selection_.second);
        key.SelectionEnd = std::max(selection_.first, selection_.second);
        clipboard_ = Unescaped(args.empty() ? "" : args.at(0));
        if (Handle(key).Handled) {
          return transcript_.Take();
        }
      }
      session::TInput input = MakeInput(focus_, TInputKind::Edit);
      input.Text = Unescaped(args.empty() ? "" : args.at(0));
      input.Source = step.Verb == "compose" ? session::TEditSource::Composed : session::TEditSource::Pasted;
      Handle(input);
    } else if (step.Verb == "drop") {
      // The text dragged goes through the clipboard; only the rules take a drop, no toolkit
      // brings one to another control.
      clipboard_ = Unescaped(args.empty() ? "" : args.at(0));
      if (focus_ == TControl::Rules) {
        session::TInput input = MakeInput(focus_, TInputKind::Edit);
        input.Text = Unescaped(args.empty() ? "" : args.at(0));
        input.Source = session::TEditSource::Dropped;
        Handle(input);
      }
    } else if (step.Verb == "click") {
      // A click is a press, which may take the focus, and a release; then the control acts.
      const TControl control = ControlNamed(args.at(0));
      Handle(MakeInput(control, TInputKind::Press));
      Handle(MakeInput(control, TInputKind::Release));
      Handle(MakeInput(control, TInputKind::Activate));
    } else if (step.Verb == "press" || step.Verb == "release") {
      const TControl control = ControlNamed(args.at(0));
      session::TInput input =
          MakeInput(control, step.Verb == "press" ? TInputKind::Press : TInputKind::Release);
      input.Button = ButtonNamed(args.at(1));
      if (control == TControl::Board) {
        const auto [x, y] = BoardPoint(window_.Game().BoardSize, args);
        input.X = x;
        input.Y = y;
        input.Width = ScriptAreaWidth;
        input.Height = ScriptAreaHeight;
      }
      Handle(input);
    } else if (step.Verb == "move") {
      Handle(MakeInput(ControlNamed(args.at(0)), TInputKind::Move));
    } else if (step.Verb == "tick") {
      Handle(MakeInput(TControl::RepeatTimer, TInputKind::Tick));
    } else if (step.Verb == "wheel") {
      session::TInput input = MakeInput(focus_, TInputKind::Wheel);
      input.Delta = args.at(0) == "up" ? 1 : -1;
      Handle(input);
    } else if (step.Verb == "cellpress" || step.Verb == "cellfocus") {
      session::TInput input = MakeInput(
          TControl::Board, step.Verb == "cellpress" ? TInputKind::CellPress : TInputKind::CellFocus);
      input.Cell = {std::stoi(args.at(0)), std::stoi(args.at(1))};
      Handle(input);
    } else if (step.Verb == "deactivate") {
      // The control with the focus loses it with the window's activation, and gets it back;
      // what the field keeps of its selection meanwhile is the toolkit's.
      Handle(MakeInput(focus_, TInputKind::FocusOut));
      selectionKnown_ = selectionKnown_ && focus_ != TControl::Selector;
      Handle(MakeInput(TControl::Window, TInputKind::Inactive));
    } else if (step.Verb == "activate") {
      Handle(MakeInput(TControl::Window, TInputKind::Active));
      Handle(MakeInput(focus_, TInputKind::FocusIn));
    } else if (step.Verb == "painted") {
      // The drawing a finished board asked for is on screen: the congratulation comes, and is
      // dismissed, if that board is still the one shown.
      if (std::exchange(paintPending_, false)) {
        if (Handle(MakeInput(TControl::Window, TInputKind::Painted)).Congratulate) {
          Handle(MakeInput(TControl::Congratulation, TInputKind::Closed));
        }
      }
    } else if (step.Verb != "wait" && step.Verb != "check") {
      throw std::runtime_error("no verb " + step.Verb);
    }
    return transcript_.Take();
  }

  [[nodiscard]] TShownState Shown() const {
    TShownState shown{window_.SelectorText(), focus_, window_.Checked(), window_.Session().Cursor(),
                      std::nullopt};
    if (selectionKnown_) {
      shown.Selection = {std::min(selection_.first, selection_.second),
                         std::max(selection_.first, selection_.second)};
    }
    return shown;
  }

  // Whether the repeat's timer runs, so that a tick will come; whether the window has ended.
  [[nodiscard]] bool Repeating() const { return repeating_; }
  // Whether the field's selection is known, which its deletions and edits start from.
  [[nodiscard]] bool SelectionKnown() const { return selectionKnown_; }
  [[nodiscard]] bool Ended() const { return ended_; }
  [[nodiscard]] session::TControl Focus() const { return focus_; }
  [[nodiscard]] int BoardSize() const { return window_.Game().BoardSize; }

  // "a\nb" in a script is a line break.
  static std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 's' ? ' ' : next;
      } else {
        out += text[i];
      }
    }
    return out;
  }

 private:
  session::TAnswer Handle(const session::TInput& input) {
    session::TAnswer answer = window_.Handle(input);
    transcript_.Add(answer);
    // A frontend paints the board at once, and a press finds its cell where the paint put it.
    if (answer.Redraw) {
      TBlankArea screen;
      window_.Render(screen);
    }
    if (answer.SelectorText) {
      const int caret = answer.Caret.value_or(static_cast<int>(answer.SelectorText->size()));
      selection_ = {caret, caret};
      selectionKnown_ = true;
    }
    if (answer.SelectAll) {
      selection_ = {0, static_cast<int>(window_.SelectorText().size())};
      selectionKnown_ = true;
    }
    if (answer.TimerMs) {
      repeating_ = true;
    }
    if (answer.StopTimer) {
      repeating_ = false;
    }
    ended_ = ended_ || answer.End;
    if (answer.Focus) {
      MoveFocus(*answer.Focus);
    }
    paintPending_ = paintPending_ || answer.AfterPaint;
    return answer;
  }

  // What the field itself does with a key the window leaves to it: the caret keys move the caret
  // (Ctrl+Left and Ctrl+Right by words, and the field's digits are one word), a bare Left or
  // Right ends a selection at its side, and Ctrl+A selects all. Other modifiers move it as each
  // toolkit likes (from which end of a selection, or not at all): the selection is not known
  // after them.
  void FieldKey(const TKeyStroke& stroke) {
    using session::TKey;
    const int size = static_cast<int>(window_.SelectorText().size());
    auto& [anchor, caret] = selection_;
    const bool ctrlOnly = stroke.Held.Ctrl && !stroke.Held.Shift && !stroke.Held.Alt && !stroke.Held.Meta;
    if (ctrlOnly && stroke.Key == TKey::Character && stroke.Character == 'A') {
      selection_ = {0, size};
      selectionKnown_ = true;
      return;
    }
    const bool caretKey = stroke.Key == TKey::Home || stroke.Key == TKey::End || stroke.Key == TKey::Left ||
                          stroke.Key == TKey::Right;
    if (!caretKey) {
      return;
    }
    const bool byWord = ctrlOnly && (stroke.Key == TKey::Left || stroke.Key == TKey::Right);
    if (!byWord && (stroke.Held.Shift || stroke.Held.Ctrl || stroke.Held.Alt || stroke.Held.Meta)) {
      selectionKnown_ = false;
      return;
    }
    const int start = std::min(anchor, caret);
    const int end = std::max(anchor, caret);
    int to = caret;
    switch (stroke.Key) {
      case TKey::Home: to = 0; break;
      case TKey::End: to = size; break;
      case TKey::Left: to = byWord ? 0 : start != end ? start : std::max(0, caret - 1); break;
      default: to = byWord ? size : start != end ? end : std::min(size, caret + 1); break;
    }
    // Home, End and the words put the caret where it is known again.
    selectionKnown_ = selectionKnown_ || stroke.Key == TKey::Home || stroke.Key == TKey::End || byWord;
    caret = to;
    anchor = to;
  }

  void MoveFocus(session::TControl control) {
    if (control == focus_) {
      return;
    }
    const session::TControl old = focus_;
    focus_ = control;
    // Toolkits differ in what a field keeps of its selection while it has no focus.
    if (old == session::TControl::Selector) {
      selectionKnown_ = false;
    }
    Handle(session::MakeInput(old, session::TInputKind::FocusOut));
    Handle(session::MakeInput(control, session::TInputKind::FocusIn));
  }

  session::TWindow window_;
  TTranscript transcript_;
  session::TControl focus_ = session::TWindow::FirstFocus;
  bool paintPending_ = false;
  // The field's selection, its anchor and its caret, as every toolkit keeps it.
  std::pair<int, int> selection_{0, 0};
  bool selectionKnown_ = true;
  // What a paste or a drop put on the clipboard.
  std::string clipboard_;
  bool repeating_ = false;
  bool ended_ = false;
};

// Runs every step of a script on a frontend's `perform` (which returns the answers it recorded)
// and `shown`, which after every step must show what the session's window shows; returns what
// differed from the script, one line each.
inline std::vector<std::string> RunScript(const TScript& script,
                                          const std::function<std::string(const TScriptStep&)>& perform,
                                          const std::function<TShownState()>& shown) {
  std::vector<std::string> faults;
  TReferenceWindow session;
  bool parted = false;
  for (const TScriptStep& step : script.Steps) {
    const std::string got = perform(step);
    if (got != step.Expected) {
      faults.push_back(script.Name + ": " + step.Line + "\n    wanted: " + step.Expected +
                       "\n    got: " + got);
    }
    session.Do(step);
    // A window that ended shows nothing, and may be gone.
    if (session.Ended()) {
      continue;
    }
    const TShownState state = shown();
    if (step.Verb == "check") {
      if (const std::string differs = StateDiffers(step, state); !differs.empty()) {
        faults.push_back(script.Name + ": " + step.Line + "\n    " + differs);
      }
    }
    // The first time only: from there on the two windows part ways.
    if (const std::string differs = ShownDiffers(session.Shown(), state); !differs.empty() && !parted) {
      faults.push_back(script.Name + ": after " + step.Line + "\n    " + differs);
      parted = true;
    }
  }
  return faults;
}

}  // namespace zellaro::testing
