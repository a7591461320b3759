#pragma once

#include "model/GameState.h"
#include "session/Session.h"
#include "session/Window.h"

namespace zellaro::session {

// What tests and benchmarks set up beyond a player's reach: a board as they need it, in a
// session or in a window's session. The classes name it their friend; the program never calls it.
class TTestPeer final {
 public:
  static TGameState& Game(TSession& session) { return session.game_; }
  static TSession& Session(TWindow& window) { return window.session_; }
  static TGameState& Game(TWindow& window) { return window.session_.game_; }
};

}  // namespace zellaro::session
