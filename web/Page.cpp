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
constexpr int kLayoutValues = 2 + 8 * 4 + 7;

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

EMSCRIPTEN_KEEPALIVE int zl_click(int x, int y, int w, int h) {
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
// largest board.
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
  *out = zellaro::kMaxBoardSize;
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
