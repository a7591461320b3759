#pragma once

#include <string>
#include <string_view>

#include "session/Window.h"

namespace zellaro::web {

// The page's window, once zl_start() made it.
session::TWindow& PageWindow();

// UTF-8 text as a JSON string.
std::string JsonString(std::string_view text);

}  // namespace zellaro::web
