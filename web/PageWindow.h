#pragma once

#include <string>
#include <string_view>

#include "session/Window.h"

namespace zellaro::web {

// The page's window, once zl_start() made it.
session::TWindow& PageWindow();

// What only the tests' build listens to: every input the page hands over with its answer, and
// every drawing's paint area (width x height logical pixels at ratio device pixels each).
struct TPageWatchers {
  void (*Answer)(const session::TInput& input, const session::TAnswer& answer) = nullptr;
  void (*Render)(int width, int height, double ratio) = nullptr;
};
TPageWatchers& PageWatchers();

// UTF-8 text as a JSON string.
std::string JsonString(std::string_view text);

}  // namespace zellaro::web
