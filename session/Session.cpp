#include "session/Session.h"

#include <utility>

#include "model/Actions.h"
#include "model/Completion.h"
#include "model/NewGame.h"

namespace zellaro::session {

TSession::TSession(std::optional<std::uint64_t> seed)
    : TSession(std::make_unique<EngineRandom>(seed.value_or(ClockSeed())), LoadCatalogue()) {}

TSession::TSession(std::unique_ptr<RandomSource> random, TLayoutLines layoutLines)
    : random_(std::move(random)), LayoutLines(std::move(layoutLines)) {}

TAfter TSession::Shown(int selectorSize) {
  return FirstGame(selectorSize);
}

TAfter TSession::Activate(int selectorSize) {
  return FirstGame(selectorSize);
}

TAfter TSession::FirstGame(int selectorSize) {
  if (started_) {
    return TAfter::Nothing;
  }
  started_ = true;
  return NewGame(selectorSize);
}

TAfter TSession::NewGame(int boardSize) {
  if (Generating) {
    return TAfter::Nothing;
  }
  Generating = true;
  zellaro::NewGame(game_, LayoutLines, *random_, boardSize);
  Generating = false;
  return AfterPlayerAction();
}

TAfter TSession::Click(int x, int y, int w, int h) {
  if (const auto cell = view::HitTest(geometry_, game_.BoardSize, x, y, w, h)) {
    CycleCell(game_, cell->X, cell->Y);
  }
  return AfterPlayerAction();
}

TAfter TSession::Hint() {
  GiveHint(game_, *random_);
  return AfterPlayerAction();
}

TAfter TSession::SetHighlight(bool on) {
  highlight_ = on;
  return AfterPlayerAction();
}

void TSession::CongratulationClosed() {
  congratulating_ = false;
}

void TSession::Render(view::IPaintArea& area) {
  view::RenderBoard(geometry_, game_, area, highlight_);
  if (IsBoardSize(game_.BoardSize)) {
    ++drawCount_;
  }
}

TAfter TSession::AfterPlayerAction() {
  if (!congratulating_ && IsSolved(game_)) {
    congratulating_ = true;
    return TAfter::RedrawAndCongratulate;
  }
  return TAfter::Redraw;
}

}  // namespace zellaro::session
