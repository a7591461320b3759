// What the page can call: one function per event of the window, each answering with what to do
// next (session::TAfter as a number), and the texts and the layout the page builds its window from.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/Session.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "web/surface/CanvasPaintArea.h"

namespace {

using zellaro::session::TAfter;
using zellaro::session::TSession;
namespace layout = zellaro::session::layout;
namespace texts = zellaro::session::texts;

std::unique_ptr<TSession>& Session() {
  static std::unique_ptr<TSession> session;
  return session;
}

int Answer(TAfter after) {
  return static_cast<int>(after);
}

// Text is handed over through this buffer, as UTF-8: the size selector's, and rules text pasted
// in pieces of at most a third of it.
std::array<char, 16384>& TextBuffer() {
  static std::array<char, 16384> buffer{};
  return buffer;
}

std::string_view BufferText(int length) {
  const auto size = static_cast<std::size_t>(length < 0 ? 0 : length);
  return {TextBuffer().data(), size < TextBuffer().size() ? size : TextBuffer().size()};
}

zellaro::session::TSpinRepeat& Repeat() {
  static zellaro::session::TSpinRepeat repeat;
  return repeat;
}

zellaro::session::TSpinRepeat::TTick& Tick() {
  static zellaro::session::TSpinRepeat::TTick tick;
  return tick;
}

// A text for the screen reader (a cell's name, an announcement), handed to the page by pointer
// and length.
std::string& SpokenText() {
  static std::string text;
  return text;
}

// What the page was last told of the cells: zl_cell_changes() fills this with the changed cells'
// indices.
zellaro::session::TCellNamesTold& Told() {
  static zellaro::session::TCellNamesTold told;
  return told;
}

std::array<std::int32_t, zellaro::kMaxBoardSize * zellaro::kMaxBoardSize>& Changes() {
  static std::array<std::int32_t, zellaro::kMaxBoardSize * zellaro::kMaxBoardSize> changes{};
  return changes;
}

// Row by row from 1, as the page numbers its cell elements; 0 for none.
int CellIndex(zellaro::TCell cell) {
  const int n = Session()->Game().BoardSize;
  return zellaro::IsOnBoard(Session()->Game(), cell) ? (cell.Y - 1) * n + cell.X : 0;
}

using zellaro::session::TBoardKey;
using zellaro::session::TSelectorInput;
using zellaro::session::TTextSource;

// The inputs the page hands over by number: the number is the index here, and the page learns
// the names and numbers from zl_interface(), so the two sides cannot disagree.
constexpr std::array<std::pair<std::string_view, TBoardKey>, 5> kBoardKeys{{{"ArrowLeft", TBoardKey::Left},
                                                                            {"ArrowRight", TBoardKey::Right},
                                                                            {"ArrowUp", TBoardKey::Up},
                                                                            {"ArrowDown", TBoardKey::Down},
                                                                            {" ", TBoardKey::Press}}};
constexpr std::array<std::pair<std::string_view, TSelectorInput>, 6> kSelectorInputs{
    {{"ArrowUp", TSelectorInput::Up},
     {"ArrowDown", TSelectorInput::Down},
     {"PageUp", TSelectorInput::PageUp},
     {"PageDown", TSelectorInput::PageDown},
     {"WheelUp", TSelectorInput::WheelUp},
     {"WheelDown", TSelectorInput::WheelDown}}};
constexpr std::array<std::pair<std::string_view, TTextSource>, 5> kTextSources{
    {{"typed", TTextSource::Typed},
     {"composed", TTextSource::Composed},
     {"pasted", TTextSource::Pasted},
     {"dropped", TTextSource::Dropped},
     {"cut", TTextSource::Cut}}};

template <class T, std::size_t N>
std::optional<T> Decode(const std::array<std::pair<std::string_view, T>, N>& table, int index) {
  if (index < 0 || index >= static_cast<int>(N)) {
    return std::nullopt;
  }
  return table[static_cast<std::size_t>(index)].second;
}

// A JSON string of UTF-8 text.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr std::string_view kHex = "0123456789abcdef";
          out += "\\u00";
          out += kHex[static_cast<unsigned char>(c) >> 4];
          out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

// {"name":number,...} of a table of inputs.
template <class T, std::size_t N>
std::string Numbers(const std::array<std::pair<std::string_view, T>, N>& table) {
  std::string out = "{";
  for (std::size_t i = 0; i < N; ++i) {
    out += (i == 0 ? "" : ",") + Quoted(table[i].first) + ":" + std::to_string(i);
  }
  return out + "}";
}

std::string Rect(const layout::TRect& rect) {
  return "{\"left\":" + std::to_string(rect.Left) + ",\"top\":" + std::to_string(rect.Top) +
         ",\"width\":" + std::to_string(rect.Width) + ",\"height\":" + std::to_string(rect.Height) + "}";
}

// Everything the page builds its window from and every number it hands back, in one JSON text.
std::string Interface() {
  const auto colour = [](zellaro::view::TColor c) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out = "#";
    for (const int part : {c.R, c.G, c.B}) {
      out += kHex[static_cast<std::size_t>(part >> 4)];
      out += kHex[static_cast<std::size_t>(part & 0xF)];
    }
    return Quoted(out);
  };
  std::string out = "{\"texts\":{";
  out += "\"title\":" + Quoted(texts::Title) + ",\"sizeLabel\":" + Quoted(texts::SizeLabel) +
         ",\"newGame\":" + Quoted(texts::NewGameButton) + ",\"hint\":" + Quoted(texts::HintButton) +
         ",\"highlight\":" + Quoted(texts::HighlightBox) +
         ",\"congratulation\":" + Quoted(texts::Congratulation) + ",\"ok\":" + Quoted(texts::OkButton) +
         ",\"rules\":" + Quoted(texts::RulesText("\n")) + ",\"boardName\":" + Quoted(texts::BoardName) +
         ",\"rulesName\":" + Quoted(texts::RulesName) +
         ",\"rulesDisclosure\":" + Quoted(texts::RulesDisclosure) + "}";
  out += ",\"layout\":{\"width\":" + std::to_string(layout::ClientWidth) +
         ",\"height\":" + std::to_string(layout::ClientHeight) + ",\"panel\":" + Rect(layout::Panel1) +
         ",\"board\":" + Rect(layout::PBox) + ",\"sizeLabel\":" + Rect(layout::Label1) +
         ",\"spin\":" + Rect(layout::SpinEdit1) + ",\"newGame\":" + Rect(layout::Button2) +
         ",\"memo\":" + Rect(layout::Memo1) + ",\"hint\":" + Rect(layout::Button1) +
         ",\"highlight\":" + Rect(layout::Checkbox1) + ",\"panelColour\":" + colour(layout::PanelGrey) +
         ",\"fontPixels\":" + std::to_string(layout::FontPixelHeight) +
         ",\"memoMargin\":" + std::to_string(layout::Memo1TextMargin) +
         ",\"selectorStart\":" + std::to_string(zellaro::session::SizeSelectorStart) +
         ",\"smallest\":" + std::to_string(zellaro::kMinBoardSize) +
         ",\"largest\":" + std::to_string(zellaro::kMaxBoardSize) + ",\"touch\":{" +
         "\"maxMargin\":" + std::to_string(layout::touch::MaxMargin) +
         ",\"minCell8\":" + std::to_string(layout::touch::MinCell8) +
         ",\"minCell8Narrow\":" + std::to_string(layout::touch::MinCell8Narrow) +
         ",\"narrowWidth\":" + std::to_string(layout::touch::NarrowWidth) +
         ",\"minCell8Landscape\":" + std::to_string(layout::touch::MinCell8Landscape) +
         ",\"touchTarget\":" + std::to_string(layout::touch::TouchTarget) +
         ",\"fontPixels\":" + std::to_string(layout::touch::FontPixels) +
         ",\"gap\":" + std::to_string(layout::touch::Gap) +
         ",\"minPanelWidth\":" + std::to_string(layout::touch::MinPanelWidth) +
         ",\"maxPanelWidth\":" + std::to_string(layout::touch::MaxPanelWidth) + "}}";
  out += ",\"answer\":{\"nothing\":" + std::to_string(Answer(TAfter::Nothing)) +
         ",\"redraw\":" + std::to_string(Answer(TAfter::Redraw)) +
         ",\"redrawAndCongratulate\":" + std::to_string(Answer(TAfter::RedrawAndCongratulate)) + "}";
  out += ",\"boardKey\":" + Numbers(kBoardKeys) + ",\"selectorInput\":" + Numbers(kSelectorInputs) +
         ",\"textSource\":" + Numbers(kTextSources) + "}";
  return out;
}

// The modifiers a key came with, as the page packs them: Shift 1, Ctrl 2, Alt 4, Meta 8.
zellaro::session::TModifiers Held(int bits) {
  return {.Shift = (bits & 1) != 0, .Ctrl = (bits & 2) != 0, .Alt = (bits & 4) != 0, .Meta = (bits & 8) != 0};
}

}  // namespace

extern "C" {

// Starts the session; seeded from the clock unless hasSeed, for a game that must be replayable.
EMSCRIPTEN_KEEPALIVE void zl_start(int hasSeed, double seed) {
  std::optional<std::uint64_t> chosen;
  if (hasSeed != 0) {
    chosen = static_cast<std::uint64_t>(seed);
  }
  Session() = std::make_unique<TSession>(chosen);
}

// The page is on screen: the first game, of the selector's text (length bytes in the buffer).
EMSCRIPTEN_KEEPALIVE int zl_shown(int length) {
  return Answer(Session()->Shown(BufferText(length)));
}

// A new game of the selector's text (length bytes in the buffer).
EMSCRIPTEN_KEEPALIVE int zl_new_game_from_text(int length) {
  return Answer(Session()->NewGameFromSelector(BufferText(length)));
}

EMSCRIPTEN_KEEPALIVE int zl_new_game(int boardSize) {
  return Answer(Session()->NewGame(boardSize));
}

// A press at (x, y) in the board's logical pixels, as finely as the browser tells it.
EMSCRIPTEN_KEEPALIVE int zl_click(double x, double y, int w, int h) {
  return Answer(Session()->Click(x, y, w, h));
}

EMSCRIPTEN_KEEPALIVE int zl_hint() {
  return Answer(Session()->Hint());
}

EMSCRIPTEN_KEEPALIVE int zl_set_highlight(int on) {
  return Answer(Session()->SetHighlight(on != 0));
}

// The board's keyboard cursor and the assistive technology's press (the same step as a click).
EMSCRIPTEN_KEEPALIVE int zl_press_cell(int x, int y) {
  return Answer(Session()->PressCell({x, y}));
}

EMSCRIPTEN_KEEPALIVE int zl_set_board_focus(int on) {
  return Answer(Session()->SetBoardFocus(on != 0));
}

// key: a number of zl_interface()'s boardKey.
EMSCRIPTEN_KEEPALIVE int zl_board_key(int key) {
  const std::optional<TBoardKey> decoded = Decode(kBoardKeys, key);
  return Answer(decoded ? Session()->BoardKey(*decoded) : TAfter::Nothing);
}

// A character typed on the board (length bytes in the buffer), for the reading keys.
EMSCRIPTEN_KEEPALIVE int zl_board_letter(int length) {
  return Answer(Session()->BoardLetter(BufferText(length)));
}

// An assistive technology moved the focus to cell (x, y).
EMSCRIPTEN_KEEPALIVE int zl_focus_cell(int x, int y) {
  return Answer(Session()->FocusCell({x, y}));
}

// What the last calls asked to be said, by zl_spoken_text and its byte length; -1 for nothing.
EMSCRIPTEN_KEEPALIVE int zl_take_announcement() {
  const std::optional<std::string> text = Session()->TakeAnnouncement();
  if (!text) {
    return -1;
  }
  SpokenText() = *text;
  return static_cast<int>(SpokenText().size());
}

EMSCRIPTEN_KEEPALIVE int zl_cursor() {
  return CellIndex(Session()->Cursor());
}

// Cell (x, y)'s name for assistive technology, by zl_spoken_text and its byte length.
EMSCRIPTEN_KEEPALIVE int zl_cell_name_length(int x, int y) {
  SpokenText() = Session()->CellName({x, y});
  return static_cast<int>(SpokenText().size());
}

EMSCRIPTEN_KEEPALIVE const char* zl_spoken_text() {
  return SpokenText().c_str();
}

// The cells whose names changed since the last call: returns their count and puts their indices
// in zl_cell_change_list().
EMSCRIPTEN_KEEPALIVE int zl_cell_changes() {
  const zellaro::session::TCellNamesTold::TChanges changes = Told().Update(*Session());
  std::size_t i = 0;
  for (const zellaro::TCell cell : changes.Renamed) {
    Changes()[i++] = CellIndex(cell);
  }
  return static_cast<int>(changes.Renamed.size());
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* zl_cell_change_list() {
  return Changes().data();
}

// The cells' squares of a board of boardSize in a paint area of w x h: part 0 the cell size,
// 1 and 2 the board's top-left corner.
EMSCRIPTEN_KEEPALIVE int zl_board_geometry(int boardSize, int w, int h, int part) {
  zellaro::view::TBoardGeometry geometry;
  const zellaro::view::TOrigin origin = zellaro::view::ComputeGeometry(geometry, boardSize, w, h);
  return part == 0 ? geometry.CellSize : (part == 1 ? origin.OriginX : origin.OriginY);
}

// What a board of boardSize draws in an area of w x h, its frame included: part 0 left, 1 top,
// 2 right, 3 bottom (inclusive).
EMSCRIPTEN_KEEPALIVE int zl_board_bounds(int boardSize, int w, int h, int part) {
  const zellaro::view::TPixelBand bounds = zellaro::view::BoardBounds(boardSize, w, h);
  switch (part) {
    case 0: return bounds.X0;
    case 1: return bounds.Y0;
    case 2: return bounds.X1;
    default: return bounds.Y1;
  }
}

// Whether the congratulation asked for may open now: the board that finished is still shown.
EMSCRIPTEN_KEEPALIVE int zl_congratulation_due() {
  return Session()->CongratulationDue() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zl_congratulation_closed() {
  Session()->CongratulationClosed();
}

// Draws the board into the canvas: width x height logical pixels at ratio device pixels each.
EMSCRIPTEN_KEEPALIVE void zl_render(int width, int height, double ratio) {
  zellaro::web::TCanvasPaintArea area(width, height, ratio);
  Session()->Render(area);
}

EMSCRIPTEN_KEEPALIVE char* zl_text_buffer() {
  return TextBuffer().data();
}

EMSCRIPTEN_KEEPALIVE int zl_text_buffer_size() {
  return static_cast<int>(TextBuffer().size());
}

// Whether the selector takes the edit from the text of beforeLength bytes at the buffer's start
// to the afterLength bytes that follow it.
EMSCRIPTEN_KEEPALIVE int zl_selector_takes_edit(int beforeLength, int afterLength) {
  const std::string_view both = BufferText(beforeLength + afterLength);
  const std::string_view before =
      both.substr(0, std::min(both.size(), static_cast<std::size_t>(std::max(beforeLength, 0))));
  return zellaro::session::SelectorTakesEdit(before, both.substr(before.size())) ? 1 : 0;
}

// The steps an input (a number of zl_interface()'s selectorInput) makes on the selector with
// these modifiers held.
EMSCRIPTEN_KEEPALIVE int zl_selector_steps(int input, int held) {
  const std::optional<TSelectorInput> decoded = Decode(kSelectorInputs, input);
  return decoded ? zellaro::session::SelectorSteps(*decoded, Held(held)) : 0;
}

// Whether a key with these modifiers counts as bare (Enter deals, the board's keys act), and
// whether a character typed with them is typed text.
EMSCRIPTEN_KEEPALIVE int zl_is_bare(int held) {
  return zellaro::session::IsBare(Held(held)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int zl_is_typed(int held) {
  return zellaro::session::IsTyped(Held(held)) ? 1 : 0;
}

// Whether refused text from a source (a number of zl_interface()'s textSource) beeps.
EMSCRIPTEN_KEEPALIVE int zl_refusal_beeps(int source) {
  const std::optional<TTextSource> decoded = Decode(kTextSources, source);
  return decoded && zellaro::session::RefusalBeeps(*decoded) ? 1 : 0;
}

// The held arrow. zl_spin_press and zl_spin_tick answer with the steps to make now;
// zl_spin_next_ms then tells when to tick again, or -1 when the arrow is let go.
EMSCRIPTEN_KEEPALIVE int zl_spin_press(int steps) {
  Tick() = Repeat().Press(steps < 0 ? -1 : 1);
  return Tick().Steps;
}

EMSCRIPTEN_KEEPALIVE int zl_spin_tick() {
  Tick() = Repeat().Tick();
  return Tick().Steps;
}

EMSCRIPTEN_KEEPALIVE int zl_spin_next_ms() {
  return Tick().NextMs.value_or(-1);
}

EMSCRIPTEN_KEEPALIVE void zl_spin_over(int over) {
  Repeat().PointerOver(over != 0);
}

EMSCRIPTEN_KEEPALIVE void zl_spin_end() {
  Repeat().End();
  Tick() = {};
}

// Text pasted or dropped into the rules, length bytes in the buffer, put on one line there;
// returns its new length.
EMSCRIPTEN_KEEPALIVE int zl_one_line(int length) {
  const std::string line = texts::OnOneLine(BufferText(length));
  // One line break becomes one blank, so the text never grows.
  std::copy(line.begin(), line.end(), TextBuffer().begin());
  return static_cast<int>(line.size());
}

// Where the window opens in an area of areaWidth x areaHeight: part 0 its left, 1 its top.
EMSCRIPTEN_KEEPALIVE int zl_window_origin(int areaWidth, int areaHeight, int width, int height, int part) {
  const layout::TRect placed = layout::CentredOn({0, 0, areaWidth, areaHeight}, width, height);
  return part == 0 ? placed.Left : placed.Top;
}

// The page's layout for a view of width x height, and whether a finger plays: 0 the window, 1
// portrait, 2 landscape.
EMSCRIPTEN_KEEPALIVE int zl_page_layout(int width, int height, int finger) {
  return static_cast<int>(layout::PageLayout(width, height, finger != 0));
}

// The size a step leads to from the selector's text, or 0 when the step changes nothing.
EMSCRIPTEN_KEEPALIVE int zl_step_size(int length, int steps) {
  return zellaro::session::StepSize(BufferText(length), steps).value_or(0);
}

// The texts, the layout, the answers' numbers and the inputs' numbers, as JSON.
EMSCRIPTEN_KEEPALIVE const char* zl_interface() {
  static const std::string text = Interface();
  return text.c_str();
}

// For the tests: the board as the player sees it and as it is meant to be.
EMSCRIPTEN_KEEPALIVE int zl_board_size() {
  return Session()->Game().BoardSize;
}

EMSCRIPTEN_KEEPALIVE int zl_entry(int x, int y) {
  const zellaro::TGameState& game = Session()->Game();
  return zellaro::IsOnBoard(game, {x, y}) ? zellaro::At(game.Entries, x, y) : 0;
}

EMSCRIPTEN_KEEPALIVE int zl_solution(int x, int y) {
  const zellaro::TGameState& game = Session()->Game();
  return zellaro::IsOnBoard(game, {x, y}) ? zellaro::At(game.Solution, x, y) : 0;
}

}  // extern "C"
