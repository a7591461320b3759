// What the page can call: the window's one input and its answer, the drawing, the layout, the
// accessible cells' names, and the rules and the inputs' names.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/PagePlacement.h"
#include "session/Texts.h"
#include "session/Window.h"
#include "web/PageWindow.h"
#include "web/surface/CanvasPaintArea.h"

// A double as the shortest text that reads back as the same number, which JavaScript's own
// String() gives: the C library's printf would bring its whole formatter into the program.
EM_JS(int, zellaro_number, (double value, char* out, int room),
      { return stringToUTF8(String(value), out, room); });

namespace {

using zellaro::session::TAnswer;
using zellaro::session::TButton;
using zellaro::session::TControl;
using zellaro::session::TEditSource;
using zellaro::session::TInputKind;
using zellaro::session::TKey;
using zellaro::session::TWindow;
using zellaro::web::JsonString;
namespace layout = zellaro::session::layout;
namespace texts = zellaro::session::texts;

std::unique_ptr<TWindow>& Window() {
  static std::unique_ptr<TWindow> window;
  return window;
}

// Text the page hands over (an input's), as UTF-8, and text handed back (an answer, a name).
std::string& Incoming() {
  static std::string text;
  return text;
}
std::string& Outgoing() {
  static std::string text;
  return text;
}

// The names the page uses for each enumeration, in its order: the page learns them from
// zl_interface() and hands back the index, so the two sides cannot disagree.
constexpr std::array<std::string_view, 14> kControls{
    "none", "window",    "board", "selector",       "selectorUp",  "selectorDown", "newGame",
    "hint", "highlight", "rules", "congratulation", "repeatTimer", "panel",        "label"};
constexpr std::array<std::string_view, 19> kKinds{"key",     "text",   "edit",      "press",    "release",
                                                  "move",    "wheel",  "activate",  "focusIn",  "focusOut",
                                                  "shown",   "hidden", "active",    "inactive", "tick",
                                                  "painted", "closed", "cellPress", "cellFocus"};
constexpr std::array<std::string_view, 17> kKeys{
    "Other",  "Character", "Enter", "Escape", "Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
    "PageUp", "PageDown",  "Home",  "End",    " ",   "Backspace", "Delete",     "Insert"};
constexpr std::array<std::string_view, 6> kSources{"control", "typed",   "composed",
                                                   "pasted",  "dropped", "cut"};
constexpr std::array<std::string_view, 4> kButtons{"left", "middle", "right", "other"};

template <class T, std::size_t N>
T Decoded(int index) {
  return static_cast<T>(index >= 0 && index < static_cast<int>(N) ? index : 0);
}

template <std::size_t N>
std::string Names(const std::array<std::string_view, N>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < N; ++i) {
    out += (i == 0 ? "" : ",") + JsonString(names[i]);
  }
  return out + "]";
}

// The rules and the inputs' names, in one JSON text; the page's other texts and numbers are put
// into it by the build.
std::string Interface() {
  return "{\"rules\":" + JsonString(texts::RulesText("\n")) + ",\"input\":{\"controls\":" + Names(kControls) +
         ",\"kinds\":" + Names(kKinds) + ",\"keys\":" + Names(kKeys) + ",\"sources\":" + Names(kSources) +
         ",\"buttons\":" + Names(kButtons) + "}}";
}

// Row by row from 1, as the page numbers its cell elements; 0 for none.
int CellIndex(zellaro::TCell cell) {
  const zellaro::TGameState& game = Window()->Game();
  return zellaro::IsOnBoard(game, cell) ? (cell.Y - 1) * game.BoardSize + cell.X : 0;
}

// The answer as the page applies it.
std::string AnswerJson(const TAnswer& answer) {
  const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  std::string out = "{\"handled\":" + flag(answer.Handled) + ",\"redraw\":" + flag(answer.Redraw) +
                    ",\"beep\":" + flag(answer.Beep) + ",\"selectAll\":" + flag(answer.SelectAll) +
                    ",\"newBoard\":" + flag(answer.NewBoard) + ",\"stop\":" + flag(answer.StopTimer) +
                    ",\"afterPaint\":" + flag(answer.AfterPaint) +
                    ",\"congratulate\":" + flag(answer.Congratulate);
  if (answer.SelectorText) {
    out += ",\"size\":" + JsonString(*answer.SelectorText) + ",\"caret\":" +
           std::to_string(answer.Caret.value_or(static_cast<int>(answer.SelectorText->size())));
  }
  if (answer.Insert) {
    out += ",\"insert\":" + JsonString(*answer.Insert);
  }
  if (answer.Checked) {
    out += ",\"checked\":" + flag(*answer.Checked);
  }
  if (answer.Announce) {
    out += ",\"say\":" + JsonString(*answer.Announce);
  }
  if (answer.Focus) {
    out += ",\"focus\":" + JsonString(kControls[static_cast<std::size_t>(*answer.Focus)]);
  }
  if (answer.FocusedCell) {
    out += ",\"cell\":" + std::to_string(CellIndex(*answer.FocusedCell));
  }
  if (answer.TimerMs) {
    out += ",\"timer\":" + std::to_string(*answer.TimerMs);
  }
  out += ",\"renamed\":[";
  for (std::size_t i = 0; i < answer.Renamed.size(); ++i) {
    out += (i == 0 ? "" : ",") + std::to_string(CellIndex(answer.Renamed[i]));
  }
  out += "]";
  if (answer.Redraw) {
    out += ",\"n\":" + std::to_string(answer.BoardSize);
  }
  if (answer.Cursor) {
    out += ",\"cursor\":" + std::to_string(CellIndex(*answer.Cursor));
  }
  return out + "}";
}

}  // namespace

zellaro::session::TWindow& zellaro::web::PageWindow() {
  return *Window();
}

zellaro::web::TPageWatchers& zellaro::web::PageWatchers() {
  static TPageWatchers watchers;
  return watchers;
}

std::string zellaro::web::JsonString(std::string_view text) {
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

extern "C" {

// Starts the window; seeded from the clock unless hasSeed, for a game that must be replayable.
EMSCRIPTEN_KEEPALIVE void zl_start(int hasSeed, double seed) {
  std::optional<std::uint64_t> chosen;
  if (hasSeed != 0) {
    chosen = static_cast<std::uint64_t>(seed);
  }
  Window() = std::make_unique<TWindow>(chosen);
}

// Room for an input's text of `bytes` bytes, which the page writes there before zl_input.
EMSCRIPTEN_KEEPALIVE char* zl_text(int bytes) {
  Incoming().assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  return Incoming().data();
}

// One input of the window: the numbers are indices into zl_interface()'s names; the text is the
// one zl_text() took. Answers with the answer as JSON.
EMSCRIPTEN_KEEPALIVE const char* zl_input(int control, int kind, int key, int character, int held, int source,
                                          int button, double x, double y, int w, int h, int delta, int cellX,
                                          int cellY, int selectionStart, int selectionEnd) {
  zellaro::session::TInput input = zellaro::session::MakeInput(Decoded<TControl, kControls.size()>(control),
                                                               Decoded<TInputKind, kKinds.size()>(kind));
  input.Key = Decoded<TKey, kKeys.size()>(key);
  input.Character = character > 0 && character < 128 ? static_cast<char>(character) : char{0};
  input.Held = {
      .Shift = (held & 1) != 0, .Ctrl = (held & 2) != 0, .Alt = (held & 4) != 0, .Meta = (held & 8) != 0};
  input.Text = Incoming();
  input.Source = Decoded<TEditSource, kSources.size()>(source);
  input.Button = Decoded<TButton, kButtons.size()>(button);
  input.X = x;
  input.Y = y;
  input.Width = w;
  input.Height = h;
  input.Delta = delta;
  input.Cell = {cellX, cellY};
  input.SelectionStart = selectionStart;
  input.SelectionEnd = selectionEnd;
  Incoming().clear();
  const TAnswer answer = Window()->Handle(input);
  if (zellaro::web::PageWatchers().Answer != nullptr) {
    zellaro::web::PageWatchers().Answer(input, answer);
  }
  Outgoing() = AnswerJson(answer);
  return Outgoing().c_str();
}

// Draws the board into the canvas: width x height logical pixels at ratio device pixels each.
EMSCRIPTEN_KEEPALIVE void zl_render(int width, int height, double ratio) {
  if (zellaro::web::PageWatchers().Render != nullptr) {
    zellaro::web::PageWatchers().Render(width, height, ratio);
  }
  zellaro::web::TCanvasPaintArea area(width, height, ratio);
  Window()->Render(area);
}

// Cell (x, y)'s name for assistive technology.
EMSCRIPTEN_KEEPALIVE const char* zl_cell_name(int x, int y) {
  Outgoing() = Window()->Session().CellName({x, y});
  return Outgoing().c_str();
}

// Where the page's parts go in a view of width x height CSS pixels at ratio device pixels each,
// as JSON; a finger plays or not. The touch layouts ask first for the panel's heights at a width
// ("measure"): with the rules closed and as they are, given in a second call (below 0: not yet).
EMSCRIPTEN_KEEPALIVE const char* zl_place(int width, int height, double ratio, int finger, double panelClosed,
                                          double panel) {
  const auto known = [](double value) { return value >= 0 ? std::optional<double>(value) : std::nullopt; };
  const layout::TPagePlacement page = layout::PlacePage(
      width, height, ratio, finger != 0, Window()->Game().BoardSize, known(panelClosed), known(panel));
  // Every digit a double has, so that the page lays out exactly the numbers computed here.
  const auto number = [](double value) {
    std::array<char, 32> text{};
    zellaro_number(value, text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
  };
  const auto box = [&number](const layout::TBox& b) {
    return "[" + number(b.Left) + "," + number(b.Top) + "," + number(b.Width) + "," + number(b.Height) + "]";
  };
  std::string out = "{\"mode\":" + std::to_string(static_cast<int>(page.Mode));
  if (page.MeasurePanelAt) {
    Outgoing() = out + ",\"measure\":" + number(*page.MeasurePanelAt) + "}";
    return Outgoing().c_str();
  }
  out += ",\"zoom\":" + number(page.Zoom) + ",\"area\":[" + std::to_string(page.AreaWidth) + "," +
         std::to_string(page.AreaHeight) + "],\"window\":" + box(page.Window) +
         ",\"panel\":" + box(page.Panel) + ",\"boardBox\":" + box(page.BoardBox) +
         ",\"canvas\":" + box(page.Canvas) + ",\"controls\":{\"size-label\":" + box(page.SizeLabel) +
         ",\"spin\":" + box(page.Spin) + ",\"new-game\":" + box(page.NewGame) +
         ",\"rules\":" + box(page.Rules) + ",\"hint\":" + box(page.Hint) +
         ",\"highlight-label\":" + box(page.Highlight) + "},\"cells\":[";
  for (std::size_t i = 0; i < page.Cells.size(); ++i) {
    out += (i == 0 ? "" : ",") + box(page.Cells[i]);
  }
  Outgoing() = out + "]}";
  return Outgoing().c_str();
}

// The rules and the inputs' names, as JSON.
EMSCRIPTEN_KEEPALIVE const char* zl_interface() {
  static const std::string text = Interface();
  return text.c_str();
}

}  // extern "C"
