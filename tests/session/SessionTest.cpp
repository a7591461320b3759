#include "session/Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/NewGame.h"
#include "tests/model/Fixtures.h"
#include "tests/support/LatinSquare.h"
#include "tests/support/TableCases.h"
#include "tests/view/RecordingSurface.h"

namespace zellaro::session {
namespace {

using view::testing::RecordingPaintArea;

constexpr int kAreaW = 598;
constexpr int kAreaH = 583;

// Centre of cell (x, y) on the standard paint area, from the same geometry the board uses.
std::pair<int, int> CellCentre(int n, int x, int y) {
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, n, kAreaW, kAreaH);
  return {origin.OriginX + (x - 1) * geometry.CellSize + geometry.CellSize / 2,
          origin.OriginY + (y - 1) * geometry.CellSize + geometry.CellSize / 2};
}

// A session that has dealt its first game of size n and drawn it once, as after start-up.
struct Started {
  explicit Started(int n, std::uint64_t seed = 11) : session(seed) {
    EXPECT_EQ(session.Shown(n), TAfter::Redraw);
    Render();
  }
  void Render() {
    RecordingPaintArea area(kAreaW, kAreaH);
    session.Render(area);
  }
  TAfter ClickCell(int x, int y) {
    const auto [px, py] = CellCentre(session.Game().BoardSize, x, y);
    return session.Click(px, py, kAreaW, kAreaH);
  }
  // Fills the board with its solution except cell (x, y), which stays empty.
  void FillAllBut(int x, int y) {
    TGameState& game = session.MutableGame();
    game.Entries = game.Solution;
    At(game.Entries, x, y) = 0;
  }
  TSession session;
};

// The window being shown and becoming active, in the orders desktops deliver them: the first
// event deals the game of its selector size, and no later one deals again.
enum class TStartEvent { Shown, Activate };

struct FirstGameCase {
  const char* name;
  std::vector<TStartEvent> events;
};

class FirstGame : public ::testing::TestWithParam<FirstGameCase> {};

TEST_P(FirstGame, ComesWithTheFirstEventAndNeverAgain) {
  TSession session(11);
  const auto send = [&session](TStartEvent event, int size) {
    return event == TStartEvent::Shown ? session.Shown(size) : session.Activate(size);
  };
  const std::vector<TStartEvent>& events = GetParam().events;
  ASSERT_EQ(send(events.front(), 6), TAfter::Redraw);
  const TGameState first = session.Game();
  EXPECT_EQ(first.BoardSize, 6);
  EXPECT_GT(first.CageCount, 0);
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(send(events[i], 4), TAfter::Nothing) << i;
    EXPECT_EQ(session.Game().BoardSize, 6) << i;
    EXPECT_EQ(session.Game().Solution, first.Solution) << i;
  }
}

using enum TStartEvent;
INSTANTIATE_TEST_SUITE_P(Session, FirstGame,
                         ::testing::Values(FirstGameCase{"ShownThenActivated", {Shown, Activate, Activate}},
                                           FirstGameCase{"ActivatedThenShown", {Activate, Shown, Activate}},
                                           FirstGameCase{"ShownTwice", {Shown, Shown}},
                                           FirstGameCase{"ActivatedTwice", {Activate, Activate}}),
                         testing::CaseName());

TEST(Session, DealsTheSameGamesAsTheModelForTheSameSeed) {
  TSession session(42);
  EngineRandom random(42);
  TGameState expected;
  const TLayoutLines lines = LoadCatalogue();
  for (const int n : {6, 3, 8, 8}) {
    ASSERT_EQ(session.NewGame(n), TAfter::Redraw);
    NewGame(expected, lines, random, n);
    EXPECT_EQ(session.Game().Solution, expected.Solution) << n;
    EXPECT_EQ(session.Game().Cages, expected.Cages) << n;
    EXPECT_TRUE(testing::IsLatinSquare(session.Game().Solution, n));
  }
}

TEST(Session, NewGameEmptiesTheBoardAlsoAtTheSameSize) {
  Started s(4);
  EXPECT_EQ(s.ClickCell(2, 3), TAfter::Redraw);
  ASSERT_EQ(At(s.session.Game().Entries, 2, 3), 1);
  EXPECT_EQ(s.session.NewGame(4), TAfter::Redraw);
  EXPECT_EQ(s.session.Game().Entries, TGrid{});
}

TEST(Session, ClickStepsTheCellUnderThePointer) {
  Started s(4);
  for (const int expected : {1, 2, 3, 4, 0}) {
    EXPECT_EQ(s.ClickCell(3, 2), TAfter::Redraw);
    EXPECT_EQ(At(s.session.Game().Entries, 3, 2), expected);
  }
  EXPECT_EQ(At(s.session.Game().Entries, 2, 3), 0) << "x is the column, y the row";
}

TEST(Session, ClickInTheMarginChangesNothingButStillRedraws) {
  Started s(6);
  const TGameState before = s.session.Game();
  EXPECT_EQ(s.session.Click(36, 300, kAreaW, kAreaH), TAfter::Redraw);
  EXPECT_EQ(s.session.Click(300, 5, kAreaW, kAreaH), TAfter::Redraw);
  EXPECT_EQ(s.session.Game().Entries, before.Entries);
}

TEST(Session, ClickBeforeAnyGameOnlyRedraws) {
  TSession session(1);
  EXPECT_EQ(session.Click(300, 300, kAreaW, kAreaH), TAfter::Redraw);
  EXPECT_EQ(session.Game().Entries, TGrid{});
}

// Each way a player can finish or re-check a finished board asks for exactly one box.
struct FinishCase {
  const char* name;
  std::function<TAfter(Started&)> finish;
};

class Finishing : public ::testing::TestWithParam<FinishCase> {};

TEST_P(Finishing, CongratulatesOnceUntilTheBoxIsClosed) {
  Started s(5);
  s.FillAllBut(2, 4);
  const int missing = At(s.session.Game().Solution, 2, 4);
  for (int click = 1; click < missing; ++click) {
    ASSERT_EQ(s.ClickCell(2, 4), TAfter::Redraw);
  }
  EXPECT_EQ(GetParam().finish(s), TAfter::RedrawAndCongratulate);
  EXPECT_TRUE(s.session.CongratulationActive());

  // Repaints while the box is open decide nothing, and no second box is asked for.
  const TGameState finished = s.session.Game();
  s.Render();
  EXPECT_EQ(s.session.SetHighlight(true), TAfter::Redraw);
  EXPECT_EQ(s.session.Click(2, 2, kAreaW, kAreaH), TAfter::Redraw);
  EXPECT_EQ(s.session.Game().Entries, finished.Entries);

  s.session.CongratulationClosed();
  EXPECT_FALSE(s.session.CongratulationActive());
  s.Render();
  EXPECT_EQ(s.session.Game().Entries, finished.Entries) << "closing the box leaves the board";
  // The finished board is congratulated again by the next action that redraws it.
  EXPECT_EQ(s.session.SetHighlight(false), TAfter::RedrawAndCongratulate);
  s.session.CongratulationClosed();
  EXPECT_EQ(s.session.Hint(), TAfter::RedrawAndCongratulate);
  s.session.CongratulationClosed();
  EXPECT_EQ(s.session.Click(1, 1, kAreaW, kAreaH), TAfter::RedrawAndCongratulate);
  s.session.CongratulationClosed();
  EXPECT_EQ(s.ClickCell(2, 4), TAfter::Redraw) << "a changed cell breaks the square";
}

INSTANTIATE_TEST_SUITE_P(
    Session, Finishing,
    ::testing::Values(FinishCase{"LastClick", [](Started& s) { return s.ClickCell(2, 4); }},
                      FinishCase{"HighlightToggle",
                                 [](Started& s) {
                                   At(s.session.MutableGame().Entries, 2, 4) =
                                       At(s.session.Game().Solution, 2, 4);
                                   return s.session.SetHighlight(true);
                                 }}),
    [](const ::testing::TestParamInfo<FinishCase>& param) { return std::string(param.param.name); });

TEST(Session, HintLeavesTheLastCellAndCongratulatesAFullCorrectBoard) {
  Started s(4);
  s.FillAllBut(1, 1);
  EXPECT_EQ(s.session.Hint(), TAfter::Redraw);
  EXPECT_EQ(At(s.session.Game().Entries, 1, 1), 0) << "the last open cell is the player's";
  At(s.session.MutableGame().Entries, 1, 1) = At(s.session.Game().Solution, 1, 1);
  EXPECT_EQ(s.session.Hint(), TAfter::RedrawAndCongratulate);
}

TEST(Session, AnyFilledLatinSquareIsCongratulatedEvenAgainstTheClues) {
  Started s(4);
  TGameState& game = s.session.MutableGame();
  game.Entries = game.Solution;
  std::swap(game.Entries[1], game.Entries[2]);  // two columns exchanged
  EXPECT_EQ(s.session.SetHighlight(true), TAfter::RedrawAndCongratulate);
}

TEST(Session, HighlightIsWhatTheBoardIsDrawnWith) {
  Started s(3);
  s.session.MutableGame().Entries = s.session.Game().Solution;
  At(s.session.MutableGame().Entries, 1, 1) = 0;
  const auto yellowBoxes = [&] {
    RecordingPaintArea area(kAreaW, kAreaH);
    s.session.Render(area);
    int boxes = 0;
    for (const auto& call : area.CallsOf("TextOut")) {
      boxes += call.BrushSolid && call.Brush == view::clYellow ? 1 : 0;
    }
    return boxes;
  };
  EXPECT_EQ(yellowBoxes(), 0);
  ASSERT_EQ(s.session.SetHighlight(true), TAfter::Redraw);
  EXPECT_TRUE(s.session.Highlight());
  EXPECT_EQ(yellowBoxes(), 8);
}

TEST(Session, CountsOnlyDrawingsOfABoard) {
  TSession session(3);
  RecordingPaintArea area(kAreaW, kAreaH);
  session.Render(area);
  EXPECT_EQ(session.DrawCount(), 0);
  ASSERT_EQ(area.CallsOf("CopyToArea").size(), 1U) << "a blank image is still shown";
  ASSERT_EQ(session.NewGame(3), TAfter::Redraw);
  session.Render(area);
  EXPECT_EQ(session.DrawCount(), 1);
}

// Calls back into the session from inside its own new game, as an event handled while a game is
// being dealt would.
class ReenteringRandom final : public RandomSource {
 public:
  std::int32_t Random(std::int32_t k) override {
    if (session != nullptr && !reentered) {
      reentered = true;
      inner = session->NewGame(8);
    }
    return engine.Random(k);
  }
  TSession* session = nullptr;
  bool reentered = false;
  std::optional<TAfter> inner;
  EngineRandom engine{9};
};

TEST(Session, IgnoresANewGameWhileOneIsDealt) {
  auto owned = std::make_unique<ReenteringRandom>();
  ReenteringRandom& random = *owned;
  TSession session(std::move(owned), LoadCatalogue());
  random.session = &session;
  EXPECT_EQ(session.NewGame(5), TAfter::Redraw);
  ASSERT_TRUE(random.inner.has_value());
  EXPECT_EQ(*random.inner, TAfter::Nothing);
  EXPECT_EQ(session.Game().BoardSize, 5);
  EXPECT_TRUE(testing::IsLatinSquare(session.Game().Solution, 5));
  EXPECT_EQ(session.NewGame(4), TAfter::Redraw) << "the guard is free again afterwards";
  EXPECT_EQ(session.Game().BoardSize, 4);
}

}  // namespace
}  // namespace zellaro::session
