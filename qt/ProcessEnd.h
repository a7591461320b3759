#pragma once

namespace zellaro::qt {

// Call once the program's own windows and objects are gone, with the status main would return.
// Under Wayland it ends the process at once with that status, skipping Qt's teardown (see the
// definition for why); on other platforms it returns the status for main to return.
[[nodiscard]] int EndApplication(int status);

}  // namespace zellaro::qt
