#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "session/Window.h"

namespace zellaro::web {

// The page's window, once zl_start() made it.
session::TWindow& PageWindow();

// Told of every input the page hands over and its answer; only the tests' build listens.
std::function<void(const session::TInput&, const session::TAnswer&)>& AnswerWatcher();

// UTF-8 text as a JSON string.
std::string JsonString(std::string_view text);

}  // namespace zellaro::web
