// Drives the real window with a long stream of random input and checks after every event that
// the game is still one the catalogue can produce. The seed is printed first; STORM_SEED replays
// the same run, since every window seeds its games from it too. STORM_EVENTS sets the number of
// events.
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QtTest/QtTest>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "qt/Uzellaro.h"
#include "tests/qt/WindowPeer.h"
#include "tests/support/LatinSquare.h"
#include "view/BoardView.h"

// The sanitizers' runtime defines this; weak, so that the plain build links without it.
extern "C" void __sanitizer_set_death_callback(  // NOLINT(bugprone-reserved-identifier)
    void (*callback)()) __attribute__((weak));

namespace {

using zellaro::TGameState;
using zellaro::qt::Tfzellaro;

std::size_t Index(int i) {
  return static_cast<std::size_t>(i);
}

// ---- The last events, kept in fixed buffers so that a crash handler can still print them ----

constexpr int kHistory = 20;
struct THistory {
  std::array<std::array<char, 160>, kHistory> lines{};
  std::atomic<long> count{0};
  std::array<char, 64> seedLine{};
};
THistory history;
std::mutex historyMutex;

void Remember(long number, const std::string& what) {
  const std::lock_guard lock(historyMutex);
  auto& line = history.lines[Index(static_cast<int>(number % kHistory))];
  std::snprintf(line.data(), line.size(), "  #%ld %s\n", number, what.c_str());
  history.count = number + 1;
}

// Only write(2): this also runs from signal handlers and the sanitizers' death callback.
void PrintHistory() {
  const auto put = [](const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); };
  put(history.seedLine.data());
  put("last events, oldest first:\n");
  const long count = history.count;
  for (long i = count > kHistory ? count - kHistory : 0; i < count; ++i) {
    put(history.lines[Index(static_cast<int>(i % kHistory))].data());
  }
}

extern "C" void OnFatalSignal(int signal) {
  PrintHistory();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// ---- The games the catalogue allows: walls and cage cells of every layout of a size ----

using TCageCells = std::vector<std::array<std::int32_t, 8>>;
using TLayoutKey = std::tuple<zellaro::TGrid, zellaro::TGrid, TCageCells>;

TLayoutKey KeyOf(const TGameState& game) {
  TCageCells cages;
  for (int c = 1; c <= game.CageCount && c <= zellaro::kMaxCages; ++c) {
    const zellaro::TCage& k = game.Cages[Index(c)];
    cages.push_back({k.X1, k.Y1, k.X2, k.Y2, k.X3, k.Y3, k.X4, k.Y4});
  }
  return {game.RightWalls, game.BottomWalls, cages};
}

int DigitAt(const std::string& line, std::size_t i) {
  return i < line.size() && line[i] >= '0' && line[i] <= '9' ? line[i] - '0' : 0;
}

// Reads every layout k = 1..m of size n by the catalogue's line rules; a k without a header, or a
// size without layouts, stands for the empty board a game gets then.
std::set<TLayoutKey> LayoutsOfSize(const zellaro::TLayoutLines& lines, int n) {
  // A size the catalogue lacks gets the empty board.
  std::set<TLayoutKey> layouts{KeyOf(TGameState{})};
  const auto header = zellaro::FindLine(lines, zellaro::SizeHeader(n));
  if (!header || *header + 1 >= lines.size()) {
    return layouts;
  }
  const int m = std::atoi(lines[*header + 1].c_str());
  if (m >= 1) {
    layouts.clear();
  }
  const auto nn = Index(n);
  for (int k = 1; k <= m; ++k) {
    TGameState game;
    const auto p = zellaro::FindLine(lines, zellaro::LayoutHeader(n, k));
    if (p) {
      for (std::size_t i = 1; i <= nn; ++i) {
        for (const char c : lines.at(*p + i)) {
          game.RightWalls[i][Index(c - '0')] = 1;
        }
        for (const char c : lines.at(*p + nn + i)) {
          game.BottomWalls[i][Index(c - '0')] = 1;
        }
      }
      for (std::size_t q = *p + 2 * nn + 1; q < lines.size() && !lines[q].starts_with('['); ++q) {
        const std::string& line = lines[q];
        zellaro::TCage& cage = game.Cages[Index(++game.CageCount)];
        cage = {DigitAt(line, 0), DigitAt(line, 1), zellaro::opSingle, DigitAt(line, 2), DigitAt(line, 3),
                DigitAt(line, 4), DigitAt(line, 5), DigitAt(line, 6),  DigitAt(line, 7)};
      }
    }
    layouts.insert(KeyOf(game));
  }
  return layouts;
}

// ---- Checks after every event ----

bool OpsFit(const TGameState& game) {
  for (int c = 1; c <= game.CageCount; ++c) {
    const zellaro::TCage& cage = game.Cages[Index(c)];
    const int s1 = zellaro::At(game.Solution, cage.X1, cage.Y1);
    const int s2 = zellaro::At(game.Solution, cage.X2, cage.Y2);
    bool fits = false;
    switch (cage.CellCount()) {
      case 1: fits = cage.Op == zellaro::opSingle; break;
      case 2:
        fits = (cage.Op >= zellaro::opAdd2 && cage.Op <= zellaro::opMul2) ||
               (cage.Op == zellaro::opDiv2 && s2 != 0 && s1 % s2 == 0);
        break;
      case 3: fits = cage.Op == zellaro::opAdd3 || cage.Op == zellaro::opMul3; break;
      case 4: fits = cage.Op == zellaro::opAdd4 || cage.Op == zellaro::opMul4; break;
      default: break;
    }
    if (!fits) {
      return false;
    }
  }
  return true;
}

std::string ModifierNames(Qt::KeyboardModifiers modifiers) {
  std::string names;
  for (const auto& [flag, name] :
       {std::pair{Qt::ShiftModifier, "Shift+"}, std::pair{Qt::ControlModifier, "Ctrl+"},
        std::pair{Qt::AltModifier, "Alt+"}, std::pair{Qt::KeypadModifier, "Keypad+"}}) {
    if (modifiers.testFlag(flag)) {
      names += name;
    }
  }
  return names;
}

int OpenMessageBoxes() {
  int open = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    open += qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
  }
  return open;
}

// ---- The storm ----

class TStorm {
 public:
  TStorm(std::uint64_t seed, long events) : seed_(seed), events_(events) {
    const zellaro::TLayoutLines lines = zellaro::LoadCatalogue();
    for (int n = zellaro::kMinBoardSize; n <= zellaro::kMaxBoardSize; ++n) {
      layouts_[Index(n)] = LayoutsOfSize(lines, n);
    }
  }

  // Runs all events; returns an empty text, or what went wrong.
  std::string Run() {
    OpenWindow();
    QTimer timer;
    timer.setInterval(0);
    QEventLoop loop;
    // The timer also fires inside the congratulation's own event loop, so the storm closes it.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!failure_.empty() || done_ >= events_) {
        // A box still open runs its own loop inside ours: close it first, or nothing ends.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
          QTest::keyClick(modal, Qt::Key_Escape);
          return;
        }
        timer.stop();
        loop.quit();
        return;
      }
      Step();
      ++progress_;
    });
    timer.start();
    loop.exec();
    window_.reset();
    return failure_;
  }

  std::atomic<long> progress_{0};
  long EventsDone() const { return done_; }
  long boxesClosed_ = 0;
  long windowsOpened_ = 0;
  long gamesSeen_ = 0;

 private:
  int Draw(int k) { return std::uniform_int_distribution<int>(0, k - 1)(random_); }
  bool Chance(int percent) { return Draw(100) < percent; }

  void OpenWindow() {
    window_ = std::make_unique<Tfzellaro>(nullptr, seed_ + static_cast<std::uint64_t>(windowsOpened_));
    window_->show();
    window_->activateWindow();
    ++windowsOpened_;
    waitingSteps_ = 0;
  }

  void Step() {
    // A closed window is replaced by a fresh one, which starts its first game on activation.
    if (!window_->isVisible() && QApplication::activeModalWidget() == nullptr) {
      window_.reset();
      OpenWindow();
    }
    if (Game(*window_).BoardSize == 0) {
      if (++waitingSteps_ > 10000) {
        Fail("the window never started its first game");
      }
      return;
    }
    // A window manager hands the focus back to the window when a message box closes; the
    // offscreen platform does not, and without it no key reaches the window.
    if (QApplication::activeModalWidget() == nullptr && QApplication::activeWindow() != window_.get()) {
      window_->activateWindow();
      if (++waitingSteps_ > 10000) {
        Fail("the window does not become active again");
      }
      return;
    }
    waitingSteps_ = 0;
    // Each event draws from its own stream, so event k is the same input in every run with this
    // seed, whatever the events before it did.
    const long number = done_++;
    std::seed_seq streamSeed{static_cast<std::uint32_t>(seed_), static_cast<std::uint32_t>(seed_ >> 32U),
                             static_cast<std::uint32_t>(number)};
    random_.seed(streamSeed);
    const TGameState before = Game(*window_);
    std::string what;
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
      what = OnMessageBox(modal);
      Remember(number, what);
      CheckBoxEvent(before, what);
    } else {
      what = OnWindow();
      Remember(number, what);
      CheckKeyEffect(before, what);
    }
    if (window_->isVisible()) {
      Check(what);
    }
  }

  // Dismissing the congratulation leaves the game as it was; the closing keys and OK close it.
  void CheckBoxEvent(const TGameState& before, const std::string& what) {
    if (!SameGame(before, Game(*window_))) {
      return Fail(zellaro::Concat({"the game changed while the congratulation was open: ", what}));
    }
    if (closing_ && OpenMessageBoxes() > 0) {
      return Fail(zellaro::Concat({"the congratulation is still open after ", what}));
    }
  }

  // Bare Esc closes the window and bare Enter starts a game wherever the focus is; with Shift,
  // Ctrl or Alt neither key does anything to the game.
  void CheckKeyEffect(const TGameState& before, const std::string& what) {
    switch (lastKey_) {
      case TKeyEffect::kNone: break;
      case TKeyEffect::kClose:
        if (window_->isVisible()) {
          Fail(zellaro::Concat({"the window is still open after ", what}));
        }
        break;
      case TKeyEffect::kNewGame:
        for (int x = 1; x <= Game(*window_).BoardSize; ++x) {
          for (int y = 1; y <= Game(*window_).BoardSize; ++y) {
            if (zellaro::At(Game(*window_).Entries, x, y) != 0) {
              return Fail(zellaro::Concat({"entries left on the board after ", what}));
            }
          }
        }
        break;
      case TKeyEffect::kNothing:
        if (!window_->isVisible() || !SameGame(before, Game(*window_))) {
          Fail(zellaro::Concat({"the game or the window changed after ", what}));
        }
        break;
    }
    lastKey_ = TKeyEffect::kNone;
  }

  static bool SameGame(const TGameState& a, const TGameState& b) {
    return a.BoardSize == b.BoardSize && a.Solution == b.Solution && a.Entries == b.Entries &&
           a.RightWalls == b.RightWalls && a.BottomWalls == b.BottomWalls && a.Cages == b.Cages &&
           a.CageCount == b.CageCount;
  }

  std::string OnMessageBox(QWidget* modal) {
    closing_ = true;
    switch (Draw(6)) {
      case 0:
        QTest::keyClick(modal, Qt::Key_Return);
        ++boxesClosed_;
        return "box: Return";
      case 1:
        QTest::keyClick(modal, Qt::Key_Enter, Qt::KeypadModifier);
        ++boxesClosed_;
        return "box: keypad Enter";
      case 2:
        QTest::keyClick(modal, Qt::Key_Escape);
        ++boxesClosed_;
        return "box: Esc";
      case 3:
        if (auto* box = qobject_cast<QMessageBox*>(modal);
            box != nullptr && box->defaultButton() != nullptr) {
          box->defaultButton()->click();
          ++boxesClosed_;
          return "box: OK clicked";
        }
        closing_ = false;
        return "box: no OK button";
      case 4:
        closing_ = false;
        QTest::keyClick(modal, Qt::Key_X);
        return "box: x typed";
      default:
        closing_ = false;
        QTest::keyClick(modal, Qt::Key_Tab);
        return "box: Tab";
    }
  }

  QWidget* RandomControl() {
    const std::array<QWidget*, 5> controls{window_->Checkbox1, window_->Button2, window_->Button1,
                                           window_->SpinEdit1, window_->Memo1};
    return controls[Index(Draw(static_cast<int>(controls.size())))];
  }

  Qt::KeyboardModifiers RandomModifiers() {
    const std::array<Qt::KeyboardModifiers, 5> choices{Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                       Qt::ControlModifier, Qt::AltModifier};
    return choices[Index(Draw(static_cast<int>(choices.size())))];
  }

  // A key as the focused control would get it, which the window sees first.
  std::string Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const char* name) {
    const bool bare = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!bare) {
      lastKey_ = TKeyEffect::kNothing;
    } else {
      lastKey_ = key == Qt::Key_Escape ? TKeyEffect::kClose : TKeyEffect::kNewGame;
    }
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window_.get()) {
      target = window_.get();
    }
    QTest::keyClick(target, key, modifiers);
    return ModifierNames(modifiers) + name + " to " + target->metaObject()->className();
  }

  std::string OnWindow() {
    const int kind = Draw(100);
    if (kind < 40) {
      return Press();
    }
    if (kind < 46) {
      return Key(Qt::Key_Return, Chance(60) ? Qt::NoModifier : RandomModifiers(), "Return");
    }
    if (kind < 49) {
      return Key(Qt::Key_Enter, Qt::KeypadModifier | (Chance(70) ? Qt::NoModifier : RandomModifiers()),
                 "keypad Enter");
    }
    if (kind < 50) {
      if (Chance(40)) {
        return Key(Qt::Key_Escape, Qt::NoModifier, "Esc");
      }
      return Key(Qt::Key_Escape, RandomModifiers() | Qt::ShiftModifier, "modified Esc");
    }
    if (kind < 60) {
      return Selector();
    }
    if (kind < 66) {
      return RulesText();
    }
    if (kind < 72) {
      QTest::mouseClick(window_->Checkbox1, Qt::LeftButton);
      return "check box clicked";
    }
    if (kind < 82) {
      QTest::mouseClick(window_->Button1, Qt::LeftButton);
      return "hint";
    }
    if (kind < 85) {
      QTest::mouseClick(window_->Button2, Qt::LeftButton);
      return "new game button";
    }
    if (kind < 90) {
      QWidget* control = RandomControl();
      control->setFocus();
      return std::string("focus ") + control->metaObject()->className();
    }
    return NearlySolve();
  }

  // A press of any button anywhere in and around the paint box, a quarter of them doubled.
  std::string Press() {
    zellaro::qt::TPaintBox* box = window_->PBox;
    const TGameState& game = Game(*window_);
    const int n = game.BoardSize;
    zellaro::view::TBoardGeometry geometry;
    const zellaro::view::TOrigin origin =
        zellaro::view::ComputeGeometry(geometry, n, box->width(), box->height());
    QPoint at;
    std::optional<zellaro::TCell> target;
    if (Chance(60) && geometry.CellSize > 0) {
      target = zellaro::TCell{Draw(n) + 1, Draw(n) + 1};
      at = QPoint(origin.OriginX + (target->X - 1) * geometry.CellSize + Draw(geometry.CellSize),
                  origin.OriginY + (target->Y - 1) * geometry.CellSize + Draw(geometry.CellSize));
    } else {
      at = QPoint(Draw(box->width() + 80) - 40, Draw(box->height() + 80) - 40);
    }
    const std::array<Qt::MouseButton, 5> buttons{Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                                 Qt::MiddleButton, Qt::BackButton};
    const Qt::MouseButton button = buttons[Index(Draw(static_cast<int>(buttons.size())))];
    const Qt::KeyboardModifiers modifiers = Chance(80) ? Qt::NoModifier : RandomModifiers();
    const bool doubled = Chance(25);
    const int before = target ? zellaro::At(game.Entries, target->X, target->Y) : 0;

    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, modifiers);
      QApplication::sendEvent(box, &event);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubled) {
      send(QEvent::MouseButtonDblClick, button);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    std::string what = std::string(doubled ? "double " : "") + "press button " + std::to_string(button) +
                       " at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    // A press on a cell advances it once, the second press of a double click once more.
    if (target) {
      const int presses = doubled ? 2 : 1;
      const int expected = (before + presses) % (n + 1);
      const int after = zellaro::At(Game(*window_).Entries, target->X, target->Y);
      what += zellaro::Concat({" (cell ", std::to_string(target->X), ",", std::to_string(target->Y), ")"});
      if (after != expected) {
        Fail(zellaro::Concat({"cell went from ", std::to_string(before), " to ", std::to_string(after),
                              " instead of ", std::to_string(expected)}));
      }
    }
    return what;
  }

  std::string Selector() {
    zellaro::qt::TSpinEdit* spin = window_->SpinEdit1;
    switch (Draw(9)) {
      case 0:
      case 1: QTest::keyClick(spin, Qt::Key_Up); return "selector Up";
      case 2:
      case 3: QTest::keyClick(spin, Qt::Key_Down); return "selector Down";
      case 4: {
        // The arrow buttons, pressed and released at once so that no repeat starts.
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const bool up = Chance(50);
        const QRect arrow = spin->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, arrow.center());
        return up ? "selector up arrow" : "selector down arrow";
      }
      case 5:
        QTest::keyClick(spin, Chance(50) ? Qt::Key_Home : Qt::Key_End);
        QTest::keyClick(spin, Chance(50) ? Qt::Key_Delete : Qt::Key_Backspace);
        return "selector Delete/Backspace";
      case 6: {
        const std::string typed = RandomText(1 + Draw(3));
        QTest::keyClicks(spin, QString::fromStdString(typed));
        return zellaro::Concat({"selector typed '", typed, "'"});
      }
      case 7:
        QGuiApplication::clipboard()->setText(QString::fromStdString(RandomText(1 + Draw(4))));
        QTest::keyClick(spin, Chance(50) ? Qt::Key_V : Qt::Key_Insert,
                        Chance(50) ? Qt::ControlModifier : Qt::ShiftModifier);
        return "selector paste";
      default:
        QTest::keyClick(spin, Chance(50) ? Qt::Key_PageUp : Qt::Key_PageDown);
        return "selector PageUp/Down";
    }
  }

  std::string RulesText() {
    zellaro::qt::TMemo* memo = window_->Memo1;
    switch (Draw(4)) {
      case 0: {
        const std::string typed = RandomText(1 + Draw(4));
        QTest::keyClicks(memo, QString::fromStdString(typed));
        return zellaro::Concat({"rules text typed '", typed, "'"});
      }
      case 1:
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(RandomText(1 + Draw(6)) + "\n" + RandomText(2)));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        return "rules text paste";
      case 2: QTest::keyClick(memo, Qt::Key_Backspace); return "rules text Backspace";
      default: QTest::keyClick(memo, Qt::Key_Return, RandomModifiers()); return "rules text modified Return";
    }
  }

  std::string RandomText(int length) {
    static constexpr std::string_view kChars = "0123456789abcxyz-+*: #[\t";
    std::string text;
    for (int i = 0; i < length; ++i) {
      text += kChars[Index(Draw(static_cast<int>(kChars.size())))];
    }
    return text;
  }

  // Sets up a board one or two cells short of the solution, so that clicks and hints finish
  // games and the congratulation comes up.
  std::string NearlySolve() {
    TGameState& game = MutableGame(*window_);
    const int n = game.BoardSize;
    for (int x = 1; x <= n; ++x) {
      for (int y = 1; y <= n; ++y) {
        zellaro::At(game.Entries, x, y) = zellaro::At(game.Solution, x, y);
      }
    }
    const int open = 1 + Draw(2);
    for (int i = 0; i < open; ++i) {
      zellaro::At(game.Entries, Draw(n) + 1, Draw(n) + 1) = Draw(n + 1);
    }
    return "board set one or two cells short";
  }

  void Fail(const std::string& why) {
    if (failure_.empty()) {
      failure_ = why;
    }
  }

  void Check(const std::string& what) {
    const TGameState& game = Game(*window_);
    const int n = game.BoardSize;
    const int selector = window_->SpinEdit1->BoardValue();
    if (n < zellaro::kMinBoardSize || n > zellaro::kMaxBoardSize) {
      return Fail(zellaro::Concat({"board size ", std::to_string(n), " outside 3..8 after ", what}));
    }
    // Emptying the selector's text is no change of size: the board keeps its size until the next
    // new game, which reads the empty text as 3. Whenever the selector shows a number, the board
    // has that size.
    bool shown = false;
    window_->SpinEdit1->cleanText().toInt(&shown);
    if (shown && n != selector) {
      return Fail(zellaro::Concat({"board size ", std::to_string(n), " but the selector reads ",
                                   std::to_string(selector), " (text '",
                                   window_->SpinEdit1->text().toStdString(), "') after ", what}));
    }
    if (!zellaro::testing::IsLatinSquare(game.Solution, n)) {
      return Fail(zellaro::Concat({"solution is not a Latin square after ", what}));
    }
    for (int x = 1; x <= n; ++x) {
      for (int y = 1; y <= n; ++y) {
        const int entry = zellaro::At(game.Entries, x, y);
        if (entry < 0 || entry > n) {
          return Fail(zellaro::Concat(
              {"entry ", std::to_string(entry), " outside 0..", std::to_string(n), " after ", what}));
        }
      }
    }
    if (game.CageCount < 0 || game.CageCount > zellaro::kMaxCages) {
      return Fail(zellaro::Concat({"cage count ", std::to_string(game.CageCount), " after ", what}));
    }
    if (layouts_[Index(n)].count(KeyOf(game)) == 0) {
      return Fail(zellaro::Concat(
          {"walls and cages match no catalogue layout of size ", std::to_string(n), " after ", what}));
    }
    if (!OpsFit(game)) {
      return Fail(zellaro::Concat({"a cage operation does not fit its cage after ", what}));
    }
    if (const int boxes = OpenMessageBoxes(); boxes > 1) {
      return Fail(std::to_string(boxes) + " message boxes open after " + what);
    }
    if (game.Solution != lastSolution_) {
      lastSolution_ = game.Solution;
      ++gamesSeen_;
    }
  }

  enum class TKeyEffect { kNone, kClose, kNewGame, kNothing };
  TKeyEffect lastKey_ = TKeyEffect::kNone;
  bool closing_ = false;
  std::uint64_t seed_;
  std::mt19937_64 random_;
  long events_;
  long done_ = 0;
  int waitingSteps_ = 0;
  std::string failure_;
  std::unique_ptr<Tfzellaro> window_;
  std::array<std::set<TLayoutKey>, zellaro::kMaxBoardSize + 1> layouts_;
  zellaro::TGrid lastSolution_{};
};

// The offscreen platform warns on every fixed-size window it shows; thousands of windows would
// bury the storm's own output.
QtMessageHandler defaultHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.contains(QLatin1String("propagateSizeHints"))) {
    defaultHandler(type, context, message);
  }
}

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

}  // namespace

class StormTest : public QObject {
  Q_OBJECT

 private slots:
  void storm();
};

void StormTest::storm() {
  const auto seed = static_cast<std::uint64_t>(
      EnvNumber("STORM_SEED",
                static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff)));
  const long events = EnvNumber("STORM_EVENTS", 100000);
  std::snprintf(history.seedLine.data(), history.seedLine.size(), "storm seed %llu (STORM_SEED=%llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::printf("%s", history.seedLine.data());
  std::fflush(stdout);
  for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
    std::signal(signal, OnFatalSignal);
  }
  if (__sanitizer_set_death_callback != nullptr) {
    __sanitizer_set_death_callback(PrintHistory);
  }

  defaultHandler = qInstallMessageHandler(QuietHandler);
  TStorm storm(seed, events);
  // A hang shows as no progress for a long time: print the history and stop.
  std::atomic<bool> finished{false};
  std::thread watchdog([&] {
    long seen = -1;
    int still = 0;
    while (!finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const long now = storm.progress_;
      still = now == seen ? still + 1 : 0;
      seen = now;
      if (still >= 300) {
        std::fprintf(stderr, "storm: no progress for 60 s\n");
        PrintHistory();
        std::_Exit(3);
      }
    }
  });
  const std::string failure = storm.Run();
  finished = true;
  watchdog.join();
  qInstallMessageHandler(defaultHandler);

  std::printf("storm: %ld events, %ld games, %ld boxes closed, %ld windows\n", storm.EventsDone(),
              storm.gamesSeen_, storm.boxesClosed_, storm.windowsOpened_);
  if (!failure.empty()) {
    PrintHistory();
    QFAIL(failure.c_str());
  }
  QVERIFY2(storm.boxesClosed_ > 0, "the storm never finished a board");
}

QTEST_MAIN(StormTest)
#include "StormTest.moc"
