#include "session/Session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/Actions.h"
#include "model/Completion.h"
#include "model/NewGame.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"

namespace zellaro::session {

TSession::TSession(std::optional<std::uint64_t> seed)
    : TSession(std::make_unique<EngineRandom>(seed.value_or(ClockSeed())), LoadCatalogue()) {}

TSession::TSession(std::unique_ptr<RandomSource> random, TLayoutLines layoutLines)
    : random_(std::move(random)), LayoutLines(std::move(layoutLines)) {}

TAfter TSession::Shown(std::string_view selectorText) {
  if (started_) {
    return TAfter::Nothing;
  }
  started_ = true;
  return NewGameFromSelector(selectorText);
}

TAfter TSession::Activate(std::string_view selectorText) {
  return Shown(selectorText);
}

TAfter TSession::NewGameFromSelector(std::string_view selectorText) {
  return NewGame(SizeFromText(selectorText));
}

TAfter TSession::NewGame(int boardSize) {
  if (Generating) {
    return TAfter::Nothing;
  }
  Generating = true;
  zellaro::NewGame(game_, LayoutLines, *random_, boardSize);
  Generating = false;
  // The first board comes with the window, which the screen reader reads anyway.
  if (deals_ > 0) {
    announcement_ = texts::NewBoardText(game_.BoardSize);
  }
  ++deals_;
  hinted_.reset();
  const int n = std::max(1, game_.BoardSize);
  cursor_ = {std::min(cursor_.X, n), std::min(cursor_.Y, n)};
  return AfterPlayerAction();
}

int BoardPixel(double position) {
  // Far outside any paint area, and NaN, land in the margin.
  if (!(position > -1e6 && position < 1e6)) {
    return -1;
  }
  return static_cast<int>(std::floor(position));
}

std::optional<TCell> TSession::CellAt(double x, double y, int w, int h) const {
  return view::HitTest(geometry_, game_.BoardSize, BoardPixel(x), BoardPixel(y), w, h);
}

std::optional<TCellSquare> CellSquareIn(int boardSize, TCell cell, int w, int h) {
  if (!IsBoardSize(boardSize) || cell.X < 1 || cell.Y < 1 || cell.X > boardSize || cell.Y > boardSize) {
    return std::nullopt;
  }
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, boardSize, w, h);
  return TCellSquare{origin.OriginX + (cell.X - 1) * geometry.CellSize,
                     origin.OriginY + (cell.Y - 1) * geometry.CellSize, geometry.CellSize};
}

std::optional<TCellSquare> TSession::CellSquare(TCell cell, int w, int h) const {
  return CellSquareIn(game_.BoardSize, cell, w, h);
}

TAfter TSession::Click(double x, double y, int w, int h) {
  hinted_.reset();
  if (const auto cell = CellAt(x, y, w, h)) {
    CycleCell(game_, cell->X, cell->Y);
    cursor_ = *cell;
  }
  return AfterPlayerAction();
}

TAfter TSession::Hint() {
  hinted_ = GiveHint(game_, *random_);
  if (hinted_) {
    announcement_ = CellName(*hinted_);
  }
  return AfterPlayerAction();
}

TAfter TSession::PressCell(TCell cell) {
  hinted_.reset();
  if (IsOnBoard(game_, cell)) {
    CycleCell(game_, cell.X, cell.Y);
    cursor_ = cell;
    // The player knows the cell already: only what changed is new.
    announcement_ = texts::CellEntry(game_, cell, highlight_);
  }
  return AfterPlayerAction();
}

TAfter TSession::SetBoardFocus(bool focused) {
  if (focused == boardFocused_) {
    return TAfter::Nothing;
  }
  boardFocused_ = focused;
  return TAfter::Redraw;
}

TAfter TSession::BoardKey(TBoardKey key) {
  if (!IsBoardSize(game_.BoardSize)) {
    return TAfter::Nothing;
  }
  TCell next = cursor_;
  switch (key) {
    case TBoardKey::Press: return PressCell(cursor_);
    case TBoardKey::Left: next.X = std::max(1, next.X - 1); break;
    case TBoardKey::Right: next.X = std::min(game_.BoardSize, next.X + 1); break;
    case TBoardKey::Up: next.Y = std::max(1, next.Y - 1); break;
    case TBoardKey::Down: next.Y = std::min(game_.BoardSize, next.Y + 1); break;
  }
  if (next == cursor_) {
    announcement_ = std::string(texts::Edge);
    return TAfter::Nothing;
  }
  cursor_ = next;
  return TAfter::Redraw;
}

TAfter TSession::BoardLetter(std::string_view typed) {
  if (!IsBoardSize(game_.BoardSize) || typed.size() != 1) {
    return TAfter::Nothing;
  }
  switch (typed.front()) {
    case 'z':
    case 'Z': announcement_ = texts::RowReading(game_, cursor_); break;
    case 's':
    case 'S': announcement_ = texts::ColumnReading(game_, cursor_); break;
    case 'b':
    case 'B': announcement_ = texts::CageReading(game_, cursor_); break;
    default: break;
  }
  return TAfter::Nothing;
}

TAfter TSession::FocusCell(TCell cell) {
  if (!IsOnBoard(game_, cell) || cell == cursor_) {
    return TAfter::Nothing;
  }
  cursor_ = cell;
  return TAfter::Redraw;
}

std::optional<std::string> TSession::TakeAnnouncement() {
  return std::exchange(announcement_, std::nullopt);
}

std::string TSession::CellName(TCell cell) const {
  return texts::CellName(game_, cell, highlight_);
}

TAfter TSession::SetHighlight(bool on) {
  highlight_ = on;
  return AfterPlayerAction();
}

bool TSession::CongratulationDue() {
  if (!congratulationPending_) {
    return false;
  }
  congratulationPending_ = false;
  if (deals_ == finishedDeal_ && game_.Entries == finishedEntries_) {
    return true;
  }
  congratulating_ = false;
  return false;
}

void TSession::CongratulationClosed() {
  congratulating_ = false;
  congratulationPending_ = false;
}

void TSession::Render(view::IPaintArea& area) {
  view::RenderBoard(geometry_, game_, area, highlight_,
                    boardFocused_ ? std::optional<TCell>(cursor_) : std::nullopt);
  if (IsBoardSize(game_.BoardSize)) {
    ++drawCount_;
  }
}

TAfter TSession::AfterPlayerAction() {
  if (!congratulating_ && IsSolved(game_)) {
    congratulating_ = true;
    congratulationPending_ = true;
    finishedDeal_ = deals_;
    finishedEntries_ = game_.Entries;
    return TAfter::RedrawAndCongratulate;
  }
  return TAfter::Redraw;
}

TCellNamesTold::TChanges TCellNamesTold::Update(const TSession& session) {
  TChanges changes;
  const int n = session.Game().BoardSize;
  if (!IsBoardSize(n)) {
    return changes;
  }
  const auto side = static_cast<std::size_t>(n);
  const std::size_t cells = side * side;
  changes.NewBoard = session.Deals() != deals_ || names_.size() != cells;
  deals_ = session.Deals();
  if (names_.size() != cells) {
    names_.assign(cells, std::string());  // another size: every cell is new
  }
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; ++x) {
      std::string name = session.CellName({x, y});
      std::string& told = names_[static_cast<std::size_t>(y - 1) * side + static_cast<std::size_t>(x - 1)];
      if (name != told) {
        told = std::move(name);
        changes.Renamed.push_back({x, y});
      }
    }
  }
  return changes;
}

}  // namespace zellaro::session
