#include "session/Session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/NewGame.h"
#include "session/Texts.h"
#include "tests/model/Fixtures.h"
#include "tests/support/LatinSquare.h"
#include "tests/support/SessionPeer.h"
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
    EXPECT_EQ(session.Shown(std::to_string(n)), TAfter::Redraw);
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
    TGameState& game = TTestPeer::Game(session);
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
  const auto send = [&session](TStartEvent event, std::string_view text) {
    return event == TStartEvent::Shown ? session.Shown(text) : session.Activate(text);
  };
  const std::vector<TStartEvent>& events = GetParam().events;
  ASSERT_EQ(send(events.front(), "6"), TAfter::Redraw);
  const TGameState first = session.Game();
  EXPECT_EQ(first.BoardSize, 6);
  EXPECT_GT(first.CageCount, 0);
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(send(events[i], "4"), TAfter::Nothing) << i;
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

// The selector's text becomes a size in the session, by the selector's rule.
TEST(Session, DealsTheSizeTheSelectorsTextStandsFor) {
  TSession session(5);
  for (const auto& [text, size] : {std::pair<const char*, int>{"8", 8}, {"", 3}, {"9", 3}, {"5", 5}}) {
    ASSERT_EQ(session.NewGameFromSelector(text), TAfter::Redraw) << text;
    EXPECT_EQ(session.Game().BoardSize, size) << '"' << text << '"';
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
                                   At(TTestPeer::Game(s.session).Entries, 2, 4) =
                                       At(s.session.Game().Solution, 2, 4);
                                   return s.session.SetHighlight(true);
                                 }}),
    [](const ::testing::TestParamInfo<FinishCase>& param) { return std::string(param.param.name); });

TEST(Session, HintLeavesTheLastCellAndCongratulatesAFullCorrectBoard) {
  Started s(4);
  s.FillAllBut(1, 1);
  EXPECT_EQ(s.session.Hint(), TAfter::Redraw);
  EXPECT_EQ(At(s.session.Game().Entries, 1, 1), 0) << "the last open cell is the player's";
  At(TTestPeer::Game(s.session).Entries, 1, 1) = At(s.session.Game().Solution, 1, 1);
  EXPECT_EQ(s.session.Hint(), TAfter::RedrawAndCongratulate);
}

TEST(Session, AnyFilledLatinSquareIsCongratulatedEvenAgainstTheClues) {
  Started s(4);
  TGameState& game = TTestPeer::Game(s.session);
  game.Entries = game.Solution;
  std::swap(game.Entries[1], game.Entries[2]);  // two columns exchanged
  EXPECT_EQ(s.session.SetHighlight(true), TAfter::RedrawAndCongratulate);
}

TEST(Session, HighlightIsWhatTheBoardIsDrawnWith) {
  Started s(3);
  TTestPeer::Game(s.session).Entries = s.session.Game().Solution;
  At(TTestPeer::Game(s.session).Entries, 1, 1) = 0;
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

// The board's keyboard cursor on a 4 x 4 board: where each key leads from where.
struct KeyCase {
  const char* name;
  TCell from;
  TBoardKey key;
  TCell to;
  TAfter answer;
};

class CursorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CursorKeys, MoveWithinTheBoardAndStopAtItsEdge) {
  const KeyCase& c = GetParam();
  Started s(4);
  ASSERT_EQ(s.session.Cursor(), (TCell{1, 1})) << "the cursor starts top left";
  s.session.PressCell(c.from);
  At(TTestPeer::Game(s.session).Entries, c.from) = 0;
  const TGrid entries = s.session.Game().Entries;
  EXPECT_EQ(s.session.BoardKey(c.key), c.answer);
  EXPECT_EQ(s.session.Cursor(), c.to);
  EXPECT_EQ(s.session.Game().Entries, entries) << "moving the cursor enters nothing";
}

using enum TBoardKey;
INSTANTIATE_TEST_SUITE_P(Session, CursorKeys,
                         ::testing::Values(KeyCase{"Right", {2, 3}, Right, {3, 3}, TAfter::Redraw},
                                           KeyCase{"Left", {2, 3}, Left, {1, 3}, TAfter::Redraw},
                                           KeyCase{"UpIsTowardsRowOne", {2, 3}, Up, {2, 2}, TAfter::Redraw},
                                           KeyCase{"Down", {2, 3}, Down, {2, 4}, TAfter::Redraw},
                                           KeyCase{"LeftEdge", {1, 2}, Left, {1, 2}, TAfter::Nothing},
                                           KeyCase{"RightEdge", {4, 2}, Right, {4, 2}, TAfter::Nothing},
                                           KeyCase{"TopEdge", {3, 1}, Up, {3, 1}, TAfter::Nothing},
                                           KeyCase{"BottomEdge", {3, 4}, Down, {3, 4}, TAfter::Nothing}),
                         testing::CaseName());

// Space on the cursor, an assistive technology's press and a click are one and the same step,
// up to the congratulation of the board they finish.
TEST(Session, PressingTheCursorsCellIsAClickOnIt) {
  Started clicked(5, 21);
  Started pressed(5, 21);
  Started keyed(5, 21);
  for (Started* s : {&clicked, &pressed, &keyed}) {
    s->FillAllBut(3, 2);
  }
  ASSERT_EQ(keyed.session.BoardKey(Right), TAfter::Redraw);
  ASSERT_EQ(keyed.session.BoardKey(Right), TAfter::Redraw);
  ASSERT_EQ(keyed.session.BoardKey(Down), TAfter::Redraw);
  const int missing = At(clicked.session.Game().Solution, 3, 2);
  for (int step = 1; step <= missing; ++step) {
    const TAfter click = clicked.ClickCell(3, 2);
    EXPECT_EQ(pressed.session.PressCell({3, 2}), click) << step;
    EXPECT_EQ(keyed.session.BoardKey(Press), click) << step;
    EXPECT_EQ(pressed.session.Game().Entries, clicked.session.Game().Entries) << step;
    EXPECT_EQ(keyed.session.Game().Entries, clicked.session.Game().Entries) << step;
  }
  EXPECT_TRUE(keyed.session.CongratulationActive());
  EXPECT_EQ(clicked.session.Cursor(), (TCell{3, 2})) << "a click takes the cursor along";
}

TEST(Session, PressOffTheBoardChangesNothing) {
  Started s(3);
  EXPECT_EQ(s.session.PressCell({4, 1}), TAfter::Redraw);
  EXPECT_EQ(s.session.PressCell({0, 0}), TAfter::Redraw);
  EXPECT_EQ(s.session.Game().Entries, TGrid{});
  EXPECT_EQ(s.session.Cursor(), (TCell{1, 1}));
}

TEST(Session, ASmallerBoardKeepsTheCursorOnIt) {
  Started s(8);
  s.session.PressCell({8, 7});
  ASSERT_EQ(s.session.NewGame(3), TAfter::Redraw);
  EXPECT_EQ(s.session.Cursor(), (TCell{3, 3}));
}

// The mark is drawn only while the board has the focus; without it the drawing is the board's alone.
TEST(Session, CursorMarkOnlyWhileTheBoardHasTheFocus) {
  Started s(6);
  s.session.PressCell({2, 5});
  const auto draw = [&s] {
    RecordingPaintArea area(kAreaW, kAreaH);
    s.session.Render(area);
    return area.CallsOf("Rectangle");
  };
  const auto before = draw();
  EXPECT_EQ(s.session.SetBoardFocus(false), TAfter::Nothing);
  ASSERT_EQ(s.session.SetBoardFocus(true), TAfter::Redraw);
  EXPECT_EQ(s.session.SetBoardFocus(true), TAfter::Nothing);
  const auto focused = draw();
  ASSERT_EQ(focused.size(), before.size() + 2);
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, 6, kAreaW, kAreaH);
  const int left = origin.OriginX + geometry.CellSize;
  const int top = origin.OriginY + 4 * geometry.CellSize;
  int marks = 0;
  for (const auto& call : focused) {
    if (call.Pen == view::clNavy && call.PenWidth == 1 && !call.BrushSolid) {
      ++marks;
      EXPECT_GT(call.Args[0], left + 1);
      EXPECT_GT(call.Args[1], top + 1);
      EXPECT_LT(call.Args[2], left + geometry.CellSize) << "clear of the wall on the right";
      EXPECT_LT(call.Args[3], top + geometry.CellSize);
    }
  }
  EXPECT_EQ(marks, 2);
  ASSERT_EQ(s.session.SetBoardFocus(false), TAfter::Redraw);
  const auto after = draw();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].Args, before[i].Args) << i;
  }
}

TEST(Session, HintNamesTheCellItFilled) {
  Started s(4);
  EXPECT_EQ(s.session.HintedCell(), std::nullopt);
  ASSERT_EQ(s.session.Hint(), TAfter::Redraw);
  const std::optional<TCell> cell = s.session.HintedCell();
  ASSERT_TRUE(cell.has_value());
  const int digit = At(s.session.Game().Solution, *cell);
  EXPECT_EQ(At(s.session.Game().Entries, *cell), digit);
  const std::string name = s.session.CellName(*cell);
  EXPECT_TRUE(name.starts_with(texts::CellPlace(*cell) + ", " + std::to_string(digit) + ", ")) << name;
  s.ClickCell(1, 1);
  EXPECT_EQ(s.session.HintedCell(), std::nullopt) << "the next action forgets it";
  const int deals = s.session.Deals();
  s.session.NewGame(4);
  EXPECT_EQ(s.session.Deals(), deals + 1);
}

// On every board dealt, each cell names its own cage and that cage's clue cell, so a player who
// cannot see the walls can still put the cages together.
TEST(Session, EveryCellOfADealtBoardNamesItsCage) {
  for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
    Started s(n, 100 + static_cast<std::uint64_t>(n));
    const TGameState& game = s.session.Game();
    for (int k = 1; k <= game.CageCount; ++k) {
      const TCage& cage = game.Cages[static_cast<std::size_t>(k)];
      for (int c = 1; c <= cage.CellCount(); ++c) {
        const TCell cell = cage.Cell(c);
        texts::TCageLabel label{CageClueText(game, cage), cage.CellCount(), std::nullopt};
        if (c > 1) {
          label.ClueCell = cage.Cell(1);
        }
        EXPECT_EQ(s.session.CellName(cell), texts::CellNameFrom(cell, At(game.Entries, cell), false, label))
            << n;
      }
    }
  }
}

struct LetterCase {
  const char* name;
  const char* typed;
  std::optional<std::string> said;  // none: nothing
};

class BoardLetters : public ::testing::TestWithParam<LetterCase> {};

// What Z and S say on the board below: its second row and column.
const std::string kRowTwo = texts::RowReadingFrom(2, std::array<std::int32_t, 4>{0, 0, 1, 0});
const std::string kColumnTwo = texts::ColumnReadingFrom(2, std::array<std::int32_t, 4>{0, 0, 4, 0});

// The reading keys only speak: the board, the cursor and a pending congratulation stay as they are.
TEST_P(BoardLetters, ReadTheCursorsLinesAndCageAndChangeNothing) {
  Started s(4);
  TGameState& game = TTestPeer::Game(s.session);
  game.Entries = {};
  At(game.Entries, 2, 3) = 4;
  At(game.Entries, 3, 2) = 1;
  ASSERT_EQ(s.session.FocusCell({2, 2}), TAfter::Redraw);
  const TGrid before = game.Entries;
  const LetterCase& c = GetParam();
  EXPECT_EQ(s.session.BoardLetter(c.typed), TAfter::Nothing);
  const std::optional<std::string> said = s.session.TakeAnnouncement();
  if (!c.said) {
    EXPECT_EQ(said, std::nullopt);
  } else if (*c.said == "cage") {
    EXPECT_EQ(said, texts::CageReading(game, {2, 2}));
  } else {
    EXPECT_EQ(said, c.said);
  }
  EXPECT_EQ(game.Entries, before);
  EXPECT_EQ(s.session.Cursor(), (TCell{2, 2}));
  EXPECT_EQ(s.session.TakeAnnouncement(), std::nullopt) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Session, BoardLetters,
    ::testing::Values(LetterCase{"Z", "z", kRowTwo}, LetterCase{"ShiftZ", "Z", kRowTwo},
                      LetterCase{"S", "s", kColumnTwo}, LetterCase{"ShiftS", "S", kColumnTwo},
                      LetterCase{"B", "b", "cage"}, LetterCase{"ShiftB", "B", "cage"},
                      LetterCase{"OtherLetter", "x", std::nullopt}, LetterCase{"Digit", "3", std::nullopt},
                      LetterCase{"Twice", "zz", std::nullopt}, LetterCase{"Umlaut", "\xc3\xbc", std::nullopt},
                      LetterCase{"Nothing", "", std::nullopt}),
    testing::CaseName());

TEST(Session, ReadingKeysSayNothingBeforeTheFirstBoard) {
  TSession session(7);
  EXPECT_EQ(session.BoardLetter("z"), TAfter::Nothing);
  EXPECT_EQ(session.TakeAnnouncement(), std::nullopt);
}

TEST(Session, AnnouncesEveryNewBoardButTheFirstAndEveryHint) {
  Started s(6);
  EXPECT_EQ(s.session.TakeAnnouncement(), std::nullopt) << "the window's first board";
  s.session.NewGameFromSelector("5");
  EXPECT_EQ(s.session.TakeAnnouncement(), texts::NewBoardText(5));
  s.session.NewGame(5);
  EXPECT_EQ(s.session.TakeAnnouncement(), texts::NewBoardText(5));
  s.session.Hint();
  const std::optional<TCell> hinted = s.session.HintedCell();
  ASSERT_TRUE(hinted.has_value());
  EXPECT_EQ(s.session.TakeAnnouncement(), s.session.CellName(*hinted));
  s.ClickCell(1, 1);
  EXPECT_EQ(s.session.TakeAnnouncement(), std::nullopt);
}

// A step is heard as its new entry alone, whether a key or a screen reader's press made it, up to
// the one that finishes the board; a move that the edge stops is heard as the edge.
TEST(Session, AStepSaysItsNewEntryAndTheEdgeSaysItself) {
  Started s(4);
  s.FillAllBut(2, 3);
  const int right = At(s.session.Game().Solution, 2, 3);
  ASSERT_EQ(s.session.FocusCell({2, 3}), TAfter::Redraw);
  for (int entry = 1; entry < right; ++entry) {
    EXPECT_EQ(s.session.BoardKey(TBoardKey::Press), TAfter::Redraw);
    EXPECT_EQ(s.session.TakeAnnouncement(), std::to_string(entry));
  }
  ASSERT_EQ(s.session.SetHighlight(true), TAfter::Redraw);
  EXPECT_EQ(s.session.PressCell({2, 3}), TAfter::RedrawAndCongratulate);
  EXPECT_EQ(s.session.TakeAnnouncement(), std::to_string(right) + ", " + std::string(texts::RightEntry))
      << "the last step, then the box";
  s.session.CongratulationClosed();
  for (int entry = right + 1; entry <= 4; ++entry) {
    s.session.PressCell({2, 3});
    EXPECT_EQ(s.session.TakeAnnouncement(), std::to_string(entry)) << "wrong: no \"richtig\"";
  }
  s.session.PressCell({2, 3});
  EXPECT_EQ(s.session.TakeAnnouncement(), std::string(texts::EmptyEntry));
  EXPECT_EQ(s.session.TakeAnnouncement(), std::nullopt) << "said once";
  EXPECT_EQ(s.session.CellName({2, 3}).find(texts::CellPlace({2, 3})), 0U) << "the whole name stays";

  const std::pair<TCell, TBoardKey> edges[] = {{{1, 2}, TBoardKey::Left},
                                               {{4, 2}, TBoardKey::Right},
                                               {{2, 1}, TBoardKey::Up},
                                               {{2, 4}, TBoardKey::Down}};
  for (const auto& [cell, key] : edges) {
    s.session.FocusCell(cell);
    EXPECT_EQ(s.session.BoardKey(key), TAfter::Nothing);
    EXPECT_EQ(s.session.TakeAnnouncement(), std::string(texts::Edge)) << cell.X << "," << cell.Y;
    EXPECT_EQ(s.session.Cursor(), cell);
  }
  s.session.FocusCell({2, 2});
  s.session.BoardKey(TBoardKey::Left);
  EXPECT_EQ(s.session.TakeAnnouncement(), std::nullopt) << "a move says nothing of its own";
}

TEST(Session, TheCursorFollowsTheFocusAScreenReaderMoves) {
  Started s(5);
  ASSERT_EQ(s.session.FocusCell({4, 3}), TAfter::Redraw);
  EXPECT_EQ(s.session.Cursor(), (TCell{4, 3}));
  EXPECT_EQ(s.session.FocusCell({4, 3}), TAfter::Nothing) << "already there";
  EXPECT_EQ(s.session.FocusCell({6, 1}), TAfter::Nothing) << "off the board";
  EXPECT_EQ(s.session.FocusCell({0, 0}), TAfter::Nothing);
  EXPECT_EQ(s.session.Cursor(), (TCell{4, 3}));
  s.session.BoardKey(TBoardKey::Press);
  EXPECT_EQ(At(s.session.Game().Entries, 4, 3), 1) << "the next press steps the cell just heard";
}

// The box opens a moment after the answer that asked for it; whatever came in between decides
// whether the board it would cover is still the one that was finished.
struct PendingCase {
  const char* name;
  std::function<void(Started&)> between;
  bool due;
};

class PendingCongratulation : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingCongratulation, OpensOnlyOverTheBoardThatFinished) {
  Started s(4);
  s.FillAllBut(2, 3);
  const int missing = At(s.session.Game().Solution, 2, 3);
  for (int click = 1; click < missing; ++click) {
    ASSERT_EQ(s.ClickCell(2, 3), TAfter::Redraw);
  }
  ASSERT_EQ(s.ClickCell(2, 3), TAfter::RedrawAndCongratulate);
  GetParam().between(s);
  EXPECT_EQ(s.session.CongratulationDue(), GetParam().due);
  EXPECT_EQ(s.session.CongratulationActive(), GetParam().due);
  EXPECT_FALSE(s.session.CongratulationDue()) << "asked once, opened at most once";
}

INSTANTIATE_TEST_SUITE_P(
    Session, PendingCongratulation,
    ::testing::Values(PendingCase{"NothingBetween", [](Started&) {}, true},
                      PendingCase{"RepaintBetween", [](Started& s) { s.Render(); }, true},
                      PendingCase{"HighlightBetween", [](Started& s) { s.session.SetHighlight(true); }, true},
                      PendingCase{"MarginClickBetween",
                                  [](Started& s) { s.session.Click(2, 2, kAreaW, kAreaH); }, true},
                      PendingCase{"NewGameBetween", [](Started& s) { s.session.NewGame(4); }, false},
                      PendingCase{"SizeChangeBetween", [](Started& s) { s.session.NewGame(5); }, false},
                      PendingCase{"ClickOnTheCellBetween", [](Started& s) { s.ClickCell(2, 3); }, false},
                      PendingCase{"PressOnAnotherCellBetween",
                                  [](Started& s) {
                                    s.session.PressCell({1, 1});
                                  },
                                  false}),
    testing::CaseName());

// What a frontend tells assistive technology: every cell of a new board, then only what changed.
TEST(CellNamesTold, ReportsANewBoardThenOnlyChangedCells) {
  Started s(4);
  TCellNamesTold told;
  const TCellNamesTold::TChanges first = told.Update(s.session);
  EXPECT_TRUE(first.NewBoard);
  EXPECT_EQ(first.Renamed.size(), 16U);
  EXPECT_TRUE(told.Update(s.session).Renamed.empty()) << "nothing changed";

  s.ClickCell(3, 2);
  TCellNamesTold::TChanges clicked = told.Update(s.session);
  EXPECT_FALSE(clicked.NewBoard);
  EXPECT_EQ(clicked.Renamed, (std::vector<TCell>{{3, 2}}));

  At(TTestPeer::Game(s.session).Entries, 3, 2) = At(s.session.Game().Solution, 3, 2);
  s.session.SetHighlight(true);
  EXPECT_EQ(told.Update(s.session).Renamed, (std::vector<TCell>{{3, 2}})) << "now also \"richtig\"";

  s.session.NewGame(4);
  EXPECT_TRUE(told.Update(s.session).NewBoard) << "the same size, but a new board";
  s.session.NewGame(3);
  const TCellNamesTold::TChanges smaller = told.Update(s.session);
  EXPECT_TRUE(smaller.NewBoard);
  EXPECT_EQ(smaller.Renamed.size(), 9U);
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
