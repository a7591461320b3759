#pragma once

#include <functional>
#include <utility>

#include "model/GameState.h"
#include "qt/Uzellaro.h"
#include "session/Window.h"
#include "tests/support/SessionPeer.h"

namespace zellaro::qt {

// What the Qt window's tests read and set inside the window, which the window itself never
// shows: its session, the board set up as a test needs it, and every answer as it is applied.
class TWindowPeer final {
 public:
  using TWatcher = std::function<void(const session::TInput&, const session::TAnswer&)>;
  static const session::TWindow& Window(const Tfzellaro& window) { return *window.window_; }
  static session::TWindow& Window(Tfzellaro& window) { return *window.window_; }
  static void WatchAnswers(Tfzellaro& window, TWatcher watcher) {
    window.answerWatcher_ = std::move(watcher);
  }
};

// The current game, to read it and to set up boards.
inline const TGameState& Game(const Tfzellaro& window) {
  return TWindowPeer::Window(window).Game();
}
inline TGameState& MutableGame(Tfzellaro& window) {
  return session::TTestPeer::Game(TWindowPeer::Window(window));
}
// True while a congratulation is waiting to open or is open.
inline bool CongratulationActive(const Tfzellaro& window) {
  return TWindowPeer::Window(window).Session().CongratulationActive();
}
// Board drawings so far (each run of the paint handler with a board).
inline int DrawCount(const Tfzellaro& window) {
  return TWindowPeer::Window(window).Session().DrawCount();
}
inline TCell Cursor(const Tfzellaro& window) {
  return TWindowPeer::Window(window).Session().Cursor();
}

}  // namespace zellaro::qt
