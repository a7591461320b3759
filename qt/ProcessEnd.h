#pragma once

class QWidget;

namespace zellaro::qt {

// Under Wayland the process ends the moment WINDOW is closed, with status 0, before Qt takes the
// window's surface down (see the definition for why). Elsewhere it does nothing.
void EndWithWindow(QWidget& window);

// Call once the program's own windows and objects are gone, with the status main would return.
// Under Wayland it ends the process at once with that status, skipping Qt's teardown; on other
// platforms it returns the status for main to return.
[[nodiscard]] int EndApplication(int status);

}  // namespace zellaro::qt
