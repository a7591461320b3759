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

// The size selector's text is handed over through this buffer, as UTF-8.
std::array<char, 64>& TextBuffer() {
  static std::array<char, 64> buffer{};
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

// Pasted rules text is handed over here, as UTF-8.
std::array<char, 16384>& RulesBuffer() {
  static std::array<char, 16384> buffer{};
  return buffer;
}

// In the order of the page's text numbers.
const std::array<std::string, 10>& Texts() {
  static const std::array<std::string, 10> all{
      std::string(texts::Title),      std::string(texts::SizeLabel),    std::string(texts::NewGameButton),
      std::string(texts::HintButton), std::string(texts::HighlightBox), std::string(texts::Congratulation),
      std::string(texts::OkButton),   texts::RulesText("\n"),           std::string(texts::BoardName),
      std::string(texts::RulesName),
  };
  return all;
}

// A cell's name, handed to the page by pointer and length.
std::string& CellNameText() {
  static std::string name;
  return name;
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

void Put(std::int32_t*& out, const layout::TRect& rect) {
  *out++ = rect.Left;
  *out++ = rect.Top;
  *out++ = rect.Width;
  *out++ = rect.Height;
}

// Numbers in zl_layout().
constexpr int kLayoutValues = 2 + 8 * 4 + 8;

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

// key: 0 left, 1 right, 2 up, 3 down, 4 press.
EMSCRIPTEN_KEEPALIVE int zl_board_key(int key) {
  using zellaro::session::TBoardKey;
  constexpr std::array<TBoardKey, 5> keys{TBoardKey::Left, TBoardKey::Right, TBoardKey::Up, TBoardKey::Down,
                                          TBoardKey::Press};
  if (key < 0 || key >= static_cast<int>(keys.size())) {
    return Answer(TAfter::Nothing);
  }
  return Answer(Session()->BoardKey(keys[static_cast<std::size_t>(key)]));
}

EMSCRIPTEN_KEEPALIVE int zl_cursor() {
  return CellIndex(Session()->Cursor());
}

EMSCRIPTEN_KEEPALIVE int zl_hinted() {
  const std::optional<zellaro::TCell> cell = Session()->HintedCell();
  return cell ? CellIndex(*cell) : 0;
}

// Cell (x, y)'s name for assistive technology, by zl_cell_name and its byte length.
EMSCRIPTEN_KEEPALIVE int zl_cell_name_length(int x, int y) {
  CellNameText() = Session()->CellName({x, y});
  return static_cast<int>(CellNameText().size());
}

EMSCRIPTEN_KEEPALIVE const char* zl_cell_name() {
  return CellNameText().c_str();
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

// The cells' squares in the board's paint area: cell size and the board's top-left corner.
EMSCRIPTEN_KEEPALIVE int zl_board_geometry(int part) {
  zellaro::view::TBoardGeometry geometry;
  const zellaro::view::TOrigin origin = zellaro::view::ComputeGeometry(
      geometry, Session()->Game().BoardSize, layout::PBox.Width, layout::PBox.Height);
  return part == 0 ? geometry.CellSize : (part == 1 ? origin.OriginX : origin.OriginY);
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

// The steps a key or the wheel makes on the selector: 0 ArrowUp, 1 ArrowDown, 2 PageUp,
// 3 PageDown, 4 wheel up, 5 wheel down.
EMSCRIPTEN_KEEPALIVE int zl_selector_steps(int input) {
  using zellaro::session::TSelectorInput;
  constexpr std::array<TSelectorInput, 6> inputs{TSelectorInput::Up,      TSelectorInput::Down,
                                                 TSelectorInput::PageUp,  TSelectorInput::PageDown,
                                                 TSelectorInput::WheelUp, TSelectorInput::WheelDown};
  return input >= 0 && input < static_cast<int>(inputs.size())
             ? zellaro::session::SelectorSteps(inputs[static_cast<std::size_t>(input)])
             : 0;
}

// Whether refused text beeps: 0 typed, 1 composed, 2 pasted, 3 dropped, 4 cut.
EMSCRIPTEN_KEEPALIVE int zl_refusal_beeps(int source) {
  using zellaro::session::TTextSource;
  constexpr std::array<TTextSource, 5> sources{TTextSource::Typed, TTextSource::Composed, TTextSource::Pasted,
                                               TTextSource::Dropped, TTextSource::Cut};
  return source >= 0 && source < static_cast<int>(sources.size()) &&
                 zellaro::session::RefusalBeeps(sources[static_cast<std::size_t>(source)])
             ? 1
             : 0;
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

// Text pasted or dropped into the rules, length bytes in the rules buffer, put on one line
// there; returns its new length.
EMSCRIPTEN_KEEPALIVE char* zl_rules_buffer() {
  return RulesBuffer().data();
}

EMSCRIPTEN_KEEPALIVE int zl_rules_buffer_size() {
  return static_cast<int>(RulesBuffer().size());
}

EMSCRIPTEN_KEEPALIVE int zl_one_line(int length) {
  const auto size = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(RulesBuffer().size())));
  const std::string line = texts::OnOneLine({RulesBuffer().data(), size});
  // One line break becomes one blank, so the text never grows.
  std::copy(line.begin(), line.end(), RulesBuffer().begin());
  return static_cast<int>(line.size());
}

// Where the window opens in an area of areaWidth x areaHeight: part 0 its left, 1 its top.
EMSCRIPTEN_KEEPALIVE int zl_window_origin(int areaWidth, int areaHeight, int width, int height, int part) {
  const layout::TRect placed = layout::CentredOn({0, 0, areaWidth, areaHeight}, width, height);
  return part == 0 ? placed.Left : placed.Top;
}

// The size a step leads to from the selector's text, or 0 when the step changes nothing.
EMSCRIPTEN_KEEPALIVE int zl_step_size(int length, int steps) {
  return zellaro::session::StepSize(BufferText(length), steps).value_or(0);
}

EMSCRIPTEN_KEEPALIVE const char* zl_text(int id) {
  return id >= 0 && id < static_cast<int>(Texts().size()) ? Texts()[static_cast<std::size_t>(id)].c_str()
                                                          : "";
}

EMSCRIPTEN_KEEPALIVE int zl_text_length(int id) {
  return id >= 0 && id < static_cast<int>(Texts().size())
             ? static_cast<int>(Texts()[static_cast<std::size_t>(id)].size())
             : 0;
}

// The window's layout: client width and height, the rectangles of Panel1, PBox, Label1,
// SpinEdit1, Button2, Memo1, Button1 and Checkbox1, the panel's 0xRRGGBB, the font's pixel
// height, the selector's start value and its repeat delay and interval, the smallest and the
// largest board, the rules' text margin.
EMSCRIPTEN_KEEPALIVE int zl_layout_size() {
  return kLayoutValues;
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* zl_layout() {
  static std::array<std::int32_t, kLayoutValues> values{};
  std::int32_t* out = values.data();
  *out++ = layout::ClientWidth;
  *out++ = layout::ClientHeight;
  for (const layout::TRect& rect : {layout::Panel1, layout::PBox, layout::Label1, layout::SpinEdit1,
                                    layout::Button2, layout::Memo1, layout::Button1, layout::Checkbox1}) {
    Put(out, rect);
  }
  *out++ = (layout::PanelGrey.R << 16) | (layout::PanelGrey.G << 8) | layout::PanelGrey.B;
  *out++ = layout::FontPixelHeight;
  *out++ = zellaro::session::SizeSelectorStart;
  *out++ = layout::SpinRepeatDelayMs;
  *out++ = layout::SpinRepeatIntervalMs;
  *out++ = zellaro::kMinBoardSize;
  *out++ = zellaro::kMaxBoardSize;
  *out = layout::Memo1TextMargin;
  return values.data();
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
