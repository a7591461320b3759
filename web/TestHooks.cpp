// Calls only the browser tests' build has: the board as it is meant to be and its size, the last
// drawing's paint area, which the tests hold the screen against, the game's steps without the
// window around them, for the measurements, and the window's scripts as the other frontends'
// tests read them. The shipped page has none of them, which the browser test checks.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RandomScripts.h"
#include "tests/support/SessionPeer.h"
#include "tests/support/WindowScripts.h"
#include "view/BoardView.h"
#include "web/PageWindow.h"

namespace {

zellaro::session::TSession& Game() {
  return zellaro::session::TTestPeer::Session(zellaro::web::PageWindow());
}

// Every input's control and kind with its answer's transcript line, as JSON objects, since the
// last zl_take_record().
std::string& Record() {
  static std::string record;
  return record;
}

// The last drawing's paint area: width and height in logical pixels, and the ratio.
std::array<double, 3>& Drawn() {
  static std::array<double, 3> drawn{};
  return drawn;
}

const bool kWatching = [] {
  zellaro::web::PageWatchers().Answer = [](const zellaro::session::TInput& input,
                                           const zellaro::session::TAnswer& answer) {
    Record() += (Record().empty() ? "{\"control\":" : ",{\"control\":") +
                std::to_string(static_cast<int>(input.Control)) +
                ",\"kind\":" + std::to_string(static_cast<int>(input.Kind)) +
                ",\"describe\":" + zellaro::web::JsonString(zellaro::session::Describe(answer)) + "}";
  };
  zellaro::web::PageWatchers().Render = [](int width, int height, double ratio) {
    Drawn() = {double(width), double(height), ratio};
  };
  return true;
}();

std::string ShownJson(const zellaro::testing::TShownState& shown) {
  using zellaro::web::JsonString;
  std::string json = "{\"size\":" + JsonString(shown.SizeText) +
                     ",\"focus\":" + JsonString(zellaro::testing::ControlText(shown.Focus)) +
                     ",\"checked\":" + (shown.Checked ? "true" : "false") + ",\"cursor\":\"" +
                     std::to_string(shown.Cursor.X) + "," + std::to_string(shown.Cursor.Y) + "\"";
  if (shown.Selection) {
    json += ",\"selection\":[" + std::to_string(shown.Selection->first) + "," +
            std::to_string(shown.Selection->second) + "]";
  }
  return json + "}";
}

std::string ScriptsJson(const std::vector<zellaro::testing::TScript>& scripts) {
  using zellaro::web::JsonString;
  std::string json = "[";
  for (const zellaro::testing::TScript& script : scripts) {
    json += (json.size() > 1 ? ",{\"name\":" : "{\"name\":") + JsonString(script.Name) + ",\"ratios\":[";
    for (std::size_t i = 0; i < script.Ratios.size(); ++i) {
      json += (i == 0 ? "" : ",") + std::to_string(script.Ratios[i]);
    }
    json += "],\"steps\":[";
    zellaro::testing::TReferenceWindow session;
    for (std::size_t i = 0; i < script.Steps.size(); ++i) {
      const zellaro::testing::TScriptStep& step = script.Steps[i];
      session.Do(step);
      json += std::string(i == 0 ? "" : ",") + "{\"line\":" + JsonString(step.Line) +
              ",\"verb\":" + JsonString(step.Verb) + ",\"args\":[";
      for (std::size_t a = 0; a < step.Args.size(); ++a) {
        json += (a == 0 ? "" : ",") + JsonString(step.Args[a]);
      }
      json +=
          "],\"text\":" +
          JsonString(zellaro::testing::TReferenceWindow::Unescaped(step.Args.empty() ? "" : step.Args[0])) +
          ",\"expected\":" + JsonString(step.Expected) +
          ",\"shown\":" + (session.Ended() ? "null" : ShownJson(session.Shown())) + "}";
    }
    json += "]}";
  }
  return json + "]";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int zl_board_size() {
  return Game().Game().BoardSize;
}

// The last drawing's paint area: part 0 its width, 1 its height (logical pixels), 2 the device
// pixels per logical pixel it was drawn at.
EMSCRIPTEN_KEEPALIVE double zl_drawn(int part) {
  return Drawn()[static_cast<std::size_t>(part >= 0 && part < 3 ? part : 0)];
}

EMSCRIPTEN_KEEPALIVE int zl_entry(int x, int y) {
  const zellaro::TGameState& game = Game().Game();
  return zellaro::IsOnBoard(game, {x, y}) ? zellaro::At(game.Entries, x, y) : 0;
}

EMSCRIPTEN_KEEPALIVE int zl_solution(int x, int y) {
  const zellaro::TGameState& game = Game().Game();
  return zellaro::IsOnBoard(game, {x, y}) ? zellaro::At(game.Solution, x, y) : 0;
}

EMSCRIPTEN_KEEPALIVE int zl_new_game(int boardSize) {
  return static_cast<int>(Game().NewGame(boardSize));
}

EMSCRIPTEN_KEEPALIVE int zl_click(double x, double y, int w, int h) {
  return static_cast<int>(Game().Click(x, y, w, h));
}

// The board's geometry in a paint area of w x h: part 0 the cell size, 1 and 2 the board's top
// left corner.
EMSCRIPTEN_KEEPALIVE int zl_board_geometry(int w, int h, int part) {
  zellaro::view::TBoardGeometry geometry;
  const zellaro::view::TOrigin origin =
      zellaro::view::ComputeGeometry(geometry, Game().Game().BoardSize, w, h);
  return part == 0 ? geometry.CellSize : (part == 1 ? origin.OriginX : origin.OriginY);
}

EMSCRIPTEN_KEEPALIVE int zl_set_highlight(int on) {
  return static_cast<int>(Game().SetHighlight(on != 0));
}

// The inputs and answers recorded since the last call, as a JSON list: {control, kind, describe},
// the first two as indices into zl_interface()'s names.
EMSCRIPTEN_KEEPALIVE const char* zl_take_record() {
  static std::string taken;
  taken = "[" + std::exchange(Record(), std::string()) + "]";
  return taken.c_str();
}

// The window's scripts as JSON: [{name, ratios, steps: [{line, verb, args, text, expected,
// shown}]}], where text is the first argument as typed or pasted, and shown what the session's
// window shows after the step: {size, focus, checked, cursor, selection (absent where toolkits
// differ)}.
EMSCRIPTEN_KEEPALIVE const char* zl_scripts() {
  static std::string json;
  json = ScriptsJson(zellaro::testing::ReadScripts());
  return json.c_str();
}

// The next COUNT random scripts of SEED, written as zl_scripts() writes the window's: the first
// ones of a seed other than the last call's. A few at a time, since the page's memory is small.
EMSCRIPTEN_KEEPALIVE const char* zl_random_scripts(int seed, int count) {
  static std::string json;
  static int lastSeed = 0;
  static zellaro::testing::TScriptGenerator generator(0);
  if (seed != lastSeed) {
    lastSeed = seed;
    generator = zellaro::testing::TScriptGenerator(static_cast<std::uint64_t>(seed));
  }
  std::vector<zellaro::testing::TScript> scripts;
  scripts.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    scripts.push_back(generator.Next());
  }
  json = ScriptsJson(scripts);
  return json.c_str();
}

// The script of TEXT (window-scripts.txt's form) with every step's answers as the session gives
// them, for a cut of a failing one: {valid, script}, the script written as zl_scripts() writes
// one, and valid false where the cut broke what a script may do.
EMSCRIPTEN_KEEPALIVE const char* zl_script_answers(const char* text) {
  static std::string json;
  const std::vector<zellaro::testing::TScript> read = zellaro::testing::ReadScripts(text);
  if (read.empty()) {
    json = "{\"valid\":false,\"script\":null}";
    return json.c_str();
  }
  zellaro::testing::TExpected expected =
      zellaro::testing::WithSessionAnswers(read.front().Name, read.front().Steps);
  expected.Script.Ratios = read.front().Ratios;
  const std::string one = ScriptsJson({expected.Script});
  json = std::string("{\"valid\":") + (expected.Valid ? "true" : "false") +
         ",\"script\":" + one.substr(1, one.size() - 2) + "}";
  return json.c_str();
}

}  // extern "C"
