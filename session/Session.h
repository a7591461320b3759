#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"
#include "view/BoardView.h"
#include "view/Surface.h"

namespace zellaro::session {

// What the window does after handing an input to the game.
enum class TAfter {
  Nothing,                // the event changed nothing on screen
  Redraw,                 // repaint the board now
  RedrawAndCongratulate,  // repaint the board now, then, once that drawing is on screen, show the
                          // congratulation and report CongratulationClosed() when it is dismissed
};

// The paint area's pixel a pointer position lies in: the one it falls inside, whatever the
// screen's scale, so a click on a cell's edge goes to the same cell on every frontend.
[[nodiscard]] int BoardPixel(double position);

// Where cell (x, y) of a board of boardSize lies in a paint area of w x h, in its pixels.
struct TCellSquare {
  int Left = 0;
  int Top = 0;
  int Side = 0;
};
[[nodiscard]] std::optional<TCellSquare> CellSquareIn(int boardSize, TCell cell, int w, int h);

// The keys the board takes while it has the keyboard focus. The cursor is the accessible form of
// the click: Press steps the cursor's cell exactly as a click on it would.
enum class TBoardKey { Left, Right, Up, Down, Press };

// One running game and every decision about it: the window (TWindow) turns each input into these
// calls and answers the frontend from what they return. Repaints that the system asks for go to
// Render() only, so they can never congratulate, and a congratulation is never asked for while
// one is still open.
class TSession final {
 public:
  // Seeds the random source from the clock, or from `seed` where a run must be replayable, and
  // loads the built-in catalogue.
  explicit TSession(std::optional<std::uint64_t> seed = std::nullopt);
  // Any random source and catalogue, for tests.
  TSession(std::unique_ptr<RandomSource> random, TLayoutLines layoutLines);

  // The window was shown on screen. The first game comes with whichever of Shown() and
  // Activate() happens first, of the size the selector's text stands for; every later call of
  // either deals nothing. A desktop that does not focus new windows would otherwise leave the
  // board empty.
  TAfter Shown(std::string_view selectorText);
  // The window became active; see Shown().
  TAfter Activate(std::string_view selectorText);
  // Deals a new game of boardSize (3..8). Ignored while a game is being dealt.
  TAfter NewGame(int boardSize);
  // Deals a new game of the size the selector's text stands for: the one place where the text
  // becomes a size.
  TAfter NewGameFromSelector(std::string_view selectorText);
  // A mouse button went down at (x, y) in a paint area of w x h: the cell there, if any, steps on.
  // x and y are in the area's pixels, as finely as the toolkit tells them; see BoardPixel().
  // A click in the margin changes nothing but is still answered with a redraw.
  TAfter Click(double x, double y, int w, int h);
  // The cell a click at (x, y) in a paint area of w x h would step, by the click's own
  // rounding: what a screen reader's point lookup must name.
  [[nodiscard]] std::optional<TCell> CellAt(double x, double y, int w, int h) const;
  // Where cell (x, y) lies in a paint area of w x h, in its pixels, for assistive technology:
  // the square a click steps that cell in.
  [[nodiscard]] std::optional<struct TCellSquare> CellSquare(TCell cell, int w, int h) const;
  // Fills one empty or wrong cell, if two or more are left; HintedCell() tells which.
  TAfter Hint();
  // An assistive technology pressed cell (x, y): it steps as a click on it would, and the
  // keyboard cursor moves there. Its new entry is announced (texts::CellEntry), the one thing
  // the press changed, so that a frontend need not have the whole cell read again.
  TAfter PressCell(TCell cell);
  // The board gained or lost the keyboard focus; the cursor's mark shows only while it has it.
  TAfter SetBoardFocus(bool focused);
  // A key for the board while it has the focus: the arrows move the cursor and stop at the edge,
  // which they announce (texts::Edge); Press steps the cursor's cell as PressCell() does.
  TAfter BoardKey(TBoardKey key);
  // A character typed while the board has the focus, as the toolkit gives it. Z, S and B read the
  // cursor's row, column and cage aloud (see TakeAnnouncement()); nothing changes on the board,
  // and every other character means nothing there.
  TAfter BoardLetter(std::string_view typed);
  // An assistive technology moved the focus to cell (x, y) itself: the cursor follows, so that
  // the next press steps the cell the player just heard.
  TAfter FocusCell(TCell cell);
  // The "correct entries" box was switched.
  TAfter SetHighlight(bool on);
  // Asked once the drawing that asked for a congratulation is on screen, before the window opens
  // it: true when the board whose drawing finished is still the one shown. A new game, a size
  // change or a click that came in between cancels the congratulation, and the answer is false.
  [[nodiscard]] bool CongratulationDue();
  // The congratulation was dismissed; the board stays as it is.
  void CongratulationClosed();

  // Draws the board into the area; the only thing a repaint may call.
  void Render(view::IPaintArea& area);

  [[nodiscard]] const TGameState& Game() const { return game_; }
  [[nodiscard]] bool Highlight() const { return highlight_; }
  // What the last calls asked to be said to a screen reader wherever the focus is (a new board,
  // the cell a hint filled, a reading key's text, a step's new entry, the edge), once: the next
  // call returns nothing.
  [[nodiscard]] std::optional<std::string> TakeAnnouncement();
  // The keyboard cursor's cell; (1, 1) at start, and always on the board.
  [[nodiscard]] TCell Cursor() const { return cursor_; }
  // The cell the last call filled by a hint; none after any other call that changes the board.
  [[nodiscard]] std::optional<TCell> HintedCell() const { return hinted_; }
  // What assistive technology calls cell (x, y), as it is shown now.
  [[nodiscard]] std::string CellName(TCell cell) const;
  // Counts the games dealt, so that the window knows when every cell has changed.
  [[nodiscard]] int Deals() const { return deals_; }
  // True from the answer that asked for a congratulation until it was closed.
  [[nodiscard]] bool CongratulationActive() const { return congratulating_; }
  // Drawings of a board so far (renders while there is no game yet do not count).
  [[nodiscard]] int DrawCount() const { return drawCount_; }

 private:
  // Sets up boards where a test needs one; the program has no such call.
  friend class TTestPeer;

  // The answer to a player's action: a redraw, and a congratulation when it finished the board.
  TAfter AfterPlayerAction();

  TGameState game_;
  std::unique_ptr<RandomSource> random_;
  TLayoutLines LayoutLines;
  // True while NewGame deals: an event handled meanwhile (a nested message loop, a callback of
  // the random source) must not start a second game over the half-dealt one.
  bool Generating = false;
  view::TBoardGeometry geometry_;
  bool highlight_ = false;
  bool started_ = false;
  bool congratulating_ = false;
  // The board that asked for the congratulation, until the box opens.
  bool congratulationPending_ = false;
  int finishedDeal_ = 0;
  TGrid finishedEntries_{};
  int drawCount_ = 0;
  TCell cursor_{1, 1};
  bool boardFocused_ = false;
  std::optional<TCell> hinted_;
  std::optional<std::string> announcement_;
  int deals_ = 0;
};

// What assistive technology was last told of the board's cells, so that the window tells it only
// what changed.
class TCellNamesTold final {
 public:
  struct TChanges {
    bool NewBoard = false;       // a game was dealt since the last call, or this is the first
    std::vector<TCell> Renamed;  // cells named otherwise than at the last call (all, at another size)
  };
  TChanges Update(const TSession& session);

 private:
  std::vector<std::string> names_;  // row by row
  int deals_ = -1;
};

}  // namespace zellaro::session
