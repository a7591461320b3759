#pragma once

#include "session/Window.h"

namespace zellaro::web {

// The page's window, once zl_start() made it.
session::TWindow& PageWindow();

}  // namespace zellaro::web
