// Drives the real game window: controls, keys, mouse and the congratulation.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <array>
#include <cstdint>
#include <memory>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "model/Completion.h"
#include "qt/ProcessEnd.h"
#include "qt/Uzellaro.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "tests/qt/WindowPeer.h"
#include "view/BoardView.h"

using zellaro::At;
using zellaro::TGameState;
using zellaro::qt::Tfzellaro;
namespace texts = zellaro::session::texts;
namespace layout = zellaro::session::layout;
namespace view = zellaro::view;

namespace {

// The window's texts, colours and places come from one place; the tests compare against it, not
// against a copy.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor Colour(view::TColor colour) {
  return {colour.R, colour.G, colour.B};
}

QRect Rect(const layout::TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

// The top left corner of the navy frame of an n x n board in the window's paint area, in the
// middle of the frame's three pixels; and the first cell's top left pixel, inside it.
// "Zeile Y, Spalte X, ", with which cell (x, y)'s name starts.
QString PlaceOf(int x, int y) {
  return Text(texts::CellPlace({x, y})) + ", ";
}

QPoint FrameCorner(int n) {
  const zellaro::view::TPixelBand bounds = view::BoardBounds(n, layout::PBox.Width, layout::PBox.Height);
  return {bounds.X0 + 1, bounds.Y0 + 1};
}

QPoint FirstCell(int n) {
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, n, layout::PBox.Width, layout::PBox.Height);
  return {origin.OriginX, origin.OriginY};
}

// Message boxes that are open right now.
QList<QMessageBox*> OpenBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
      boxes.append(box);
    }
  }
  return boxes;
}

// Watches for congratulation boxes while they run their own event loop, records what it saw
// and dismisses each one with the given key.
class TBoxWatcher {
 public:
  explicit TBoxWatcher(Qt::Key dismissKey = Qt::Key_Return) : dismissKey_(dismissKey) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }

  // Called with the open box before it is dismissed.
  std::function<void(QMessageBox*)> WhileOpen;

  int Shown = 0;
  int MostAtOnce = 0;
  QString Title, Text;
  QStringList ButtonTexts;
  bool HasIcon = true;
  bool OkIsDefaultAndEscape = false;

 private:
  void Look() {
    const QList<QMessageBox*> boxes = OpenBoxes();
    MostAtOnce = std::max(MostAtOnce, static_cast<int>(boxes.size()));
    // A player's key reaches the box only once the window system has given it the focus; under
    // Wayland a box closed before that leaves the focus with no window at all.
    if (boxes.isEmpty() || QApplication::activeModalWidget() != boxes.front() ||
        QApplication::activeWindow() != boxes.front()) {
      return;
    }
    QMessageBox* box = boxes.front();
    // A later box may reuse the address of an earlier one, so each is marked once seen.
    if (box->property("watcherSeen").toBool()) {
      return;
    }
    box->setProperty("watcherSeen", true);
    ++Shown;
    Title = box->windowTitle();
    Text = box->text();
    ButtonTexts.clear();
    for (QAbstractButton* button : box->buttons()) {
      ButtonTexts.append(button->text());
    }
    HasIcon = box->icon() != QMessageBox::NoIcon || !box->iconPixmap().isNull();
    OkIsDefaultAndEscape = box->buttons().size() == 1 && box->defaultButton() == box->buttons().front() &&
                           box->escapeButton() == box->buttons().front();
    if (WhileOpen) {
      WhileOpen(box);
    }
    QTest::keyClick(box, dismissKey_);
  }

  Qt::Key dismissKey_;
  QTimer timer_;
};

// Centre of cell (x, y) in PBox coordinates, from the same geometry the board is drawn with.
QPoint CellCentre(const Tfzellaro& window, int x, int y) {
  zellaro::view::TBoardGeometry geometry;
  const auto origin = zellaro::view::ComputeGeometry(geometry, Game(window).BoardSize, window.PBox->width(),
                                                     window.PBox->height());
  return {origin.OriginX + (x - 1) * geometry.CellSize + geometry.CellSize / 2,
          origin.OriginY + (y - 1) * geometry.CellSize + geometry.CellSize / 2};
}

void FillWithSolution(TGameState& game) {
  for (int x = 1; x <= game.BoardSize; ++x) {
    for (int y = 1; y <= game.BoardSize; ++y) {
      At(game.Entries, x, y) = At(game.Solution, x, y);
    }
  }
}

bool AllEntriesEmpty(const TGameState& game) {
  for (int x = 1; x <= game.BoardSize; ++x) {
    for (int y = 1; y <= game.BoardSize; ++y) {
      if (At(game.Entries, x, y) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Tfzellaro> window_;

  // A shown, active window with its first game. Under Wayland the window reports itself active
  // before the keyboard focus arrives; QApplication::activeWindow() follows the focus.
  Tfzellaro& Open() {
    window_ = std::make_unique<Tfzellaro>();
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); })) {
      qWarning("window did not become active");
    }
    return *window_;
  }

  // Steps the selector to `size` by its keys, as a player would; the focus stays where it was.
  static void SetSize(Tfzellaro& w, int size) {
    for (int guard = 0; guard < 8 && w.SpinEdit1->text() != QString::number(size); ++guard) {
      QTest::keyClick(w.SpinEdit1, w.SpinEdit1->BoardValue() < size ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(w.SpinEdit1->text(), QString::number(size));
  }

  static bool OnWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

  // Marks the board so that a new game (which clears all entries) can be told apart.
  static void PutSentinel(Tfzellaro& window) { At(MutableGame(window).Entries, 1, 1) = 1; }
  static bool SentinelKept(const Tfzellaro& window) { return At(Game(window).Entries, 1, 1) == 1; }

  QWidget* Control(const QString& name) {
    Tfzellaro& w = *window_;
    const QHash<QString, QWidget*> controls{{"Checkbox1", w.Checkbox1}, {"Button1", w.Button1},
                                            {"Button2", w.Button2},     {"SpinEdit1", w.SpinEdit1},
                                            {"Memo1", w.Memo1},         {"Label1", w.Label1},
                                            {"Panel1", w.Panel1},       {"PBox", w.PBox}};
    return controls.value(name);
  }

 private slots:
  void cleanup() {
    window_.reset();
    QCOMPARE(OpenBoxes().size(), 0);
  }

  // Qt loads every image plugin the first time it reads an image file or resource; the start needs
  // none, and they cost it time and memory. First, so that no other test has loaded them.
  void startLoadsNoImagePlugin() {
    const auto mapped = [] {
      QFile maps(QStringLiteral("/proc/self/maps"));
      return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    };
    const QByteArray before = mapped();
    QVERIFY(before.contains("libQt6Widgets"));
    if (before.contains("/imageformats/")) {
      QSKIP("the desktop's platform theme loaded image plugins before any window");
    }
    Tfzellaro& w = Open();
    QTRY_VERIFY(!w.windowIcon().isNull());
    const QByteArray after = mapped();
    QVERIFY(after.contains("libQt6Widgets"));
    QVERIFY2(!after.contains("/imageformats/"), "an image plugin was loaded");
  }

  void noBoardBeforeTheFirstGame() {
    Tfzellaro window;
    const QImage image = window.PBox->grab().toImage();
    QCOMPARE(Game(window).BoardSize, 0);
    QCOMPARE(DrawCount(window), 0);
    QCOMPARE(image.size(), Rect(layout::PBox).size());
    for (const QPoint p : {FrameCorner(6), QPoint(300, 290), QPoint(561, 548)}) {
      QCOMPARE(image.pixelColor(p), Colour(view::clWhite));
    }
  }

  void startShowsASixBySixGame() {
    Tfzellaro& w = Open();
    QCOMPARE(w.SpinEdit1->value(), 6);
    QCOMPARE(w.SpinEdit1->text(), QString("6"));
    QCOMPARE(Game(w).BoardSize, 6);
    QVERIFY(Game(w).CageCount > 0);
    QVERIFY(AllEntriesEmpty(Game(w)));
    QCOMPARE(DrawCount(w), 1);
    QCOMPARE(QApplication::focusWidget(), w.Checkbox1);
    QVERIFY(!w.Checkbox1->isChecked());
    // The navy frame of the 6 x 6 board starts where the view puts it.
    const QImage image = w.PBox->grab().toImage();
    QCOMPARE(image.pixelColor(FrameCorner(6)), Colour(view::clNavy));
  }

  // A desktop may never activate a new window; the first game must not wait for it.
  void showingAloneDealsTheFirstGame() {
    Tfzellaro w;
    w.show();
    // Activation comes later, through the event queue, if at all.
    QVERIFY(QApplication::activeWindow() != &w);
    QCOMPARE(Game(w).BoardSize, 6);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(w.PBox->grab().toImage().pixelColor(FrameCorner(6)), Colour(view::clNavy));
  }

  void laterActivationsStartNoGame() {
    if (OnWayland()) {
      QSKIP(
          "a Wayland client cannot take the focus back itself: neither weston 10 nor Qt 6.4 has "
          "xdg-activation");
    }
    Tfzellaro& w = Open();
    PutSentinel(w);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(SentinelKept(w));
    QCOMPARE(Game(w).BoardSize, 6);
  }

  void windowFrame() {
    Tfzellaro& w = Open();
    QCOMPARE(w.windowTitle(), Text(texts::Title));
    QCOMPARE(w.size(), QSize(layout::ClientWidth, layout::ClientHeight));
    // Centred on the screen's work area, by the rule every frontend follows, where the platform
    // lets a program place its window at all (a Wayland compositor places it itself).
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
      const QRect work = w.screen()->availableGeometry();
      const layout::TRect placed = layout::CentredOn({work.x(), work.y(), work.width(), work.height()},
                                                     layout::ClientWidth, layout::ClientHeight);
      QCOMPARE(w.pos(), QPoint(placed.Left, placed.Top));
    }
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!w.MM1->ShowsBar());
    // The menu's items name their keys, as the window answers to them wherever the focus is.
    QCOMPARE(w.MP1->text(), Text(texts::EndItem) + "\tEsc");
    QCOMPARE(w.MP2->text(), Text(texts::ReturnItem) + "\tReturn");
    QVERIFY(!w.MP2->isVisible());
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.font().pixelSize(), layout::FontPixelHeight);
    QCOMPARE(w.font().family(), Text(view::FontFace));
    QTRY_VERIFY(!w.windowIcon().isNull());  // set once the first board is drawn
    QCOMPARE(w.Panel1->palette().color(QPalette::Window), Colour(layout::PanelGrey));
    QCOMPARE(w.Memo1->palette().color(QPalette::Base), Colour(layout::PanelGrey));
    QCOMPARE(w.Memo1->frameShape(), QFrame::NoFrame);
  }

  // Qt's own Wayland frame has a maximise button whatever the flags say; the window keeps its size.
  void maximisingIsTakenBack() {
    Tfzellaro& w = Open();
    w.setWindowState(Qt::WindowMaximized);
    QVERIFY(!w.isMaximized());
    QTest::qWait(100);
    QVERIFY(!w.isMaximized());
    QCOMPARE(w.size(), QSize(layout::ClientWidth, layout::ClientHeight));
    QVERIFY(w.isVisible());
  }

  void controlPlacement_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Panel1") << "Panel1" << Rect(layout::Panel1) << "";
    QTest::newRow("PBox") << "PBox" << Rect(layout::PBox) << "";
    QTest::newRow("Label1") << "Label1" << Rect(layout::Label1) << Text(texts::SizeLabel);
    QTest::newRow("SpinEdit1") << "SpinEdit1" << Rect(layout::SpinEdit1) << "6";
    QTest::newRow("Button2") << "Button2" << Rect(layout::Button2) << Text(texts::NewGameButton);
    QTest::newRow("Memo1") << "Memo1" << Rect(layout::Memo1) << "";
    QTest::newRow("Button1") << "Button1" << Rect(layout::Button1) << Text(texts::HintButton);
    QTest::newRow("Checkbox1") << "Checkbox1" << Rect(layout::Checkbox1) << Text(texts::HighlightBox);
  }

  void controlPlacement() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Open();
    QWidget* control = Control(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    if (!text.isEmpty()) {
      QString shown;
      if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shown = button->text();
      } else if (auto* label = qobject_cast<QLabel*>(control)) {
        shown = label->text();
      } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        shown = spin->text();
      }
      QCOMPARE(shown, text);
    }
  }

  void rulesTextKeepsItsTwentyLines() {
    Tfzellaro& w = Open();
    QStringList expected;
    for (const std::string_view line : texts::RulesLines) {
      expected.append(Text(line));
    }
    QCOMPARE(w.Memo1->toPlainText().split('\n'), expected);
    QVERIFY(!w.Memo1->isReadOnly());
    QCOMPARE(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  void rulesTakeNoPastedLineBreak() {
    Tfzellaro& w = Open();
    const qsizetype lines = w.Memo1->toPlainText().count('\n');
    QApplication::clipboard()->setText("eins\nzwei\r\ndrei");
    QTest::mouseClick(w.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::keyClick(w.Memo1, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(w.Memo1->toPlainText().contains("eins zwei drei"));
    QCOMPARE(w.Memo1->toPlainText().count('\n'), lines);
  }

  // The panel keeps its order; the board, which a click does not focus, comes after it.
  void tabOrderSkipsTheRules() {
    Tfzellaro& w = Open();
    const QList<QWidget*> expected{w.Button2, w.Button1, w.SpinEdit1, w.PBox, w.Checkbox1, w.Button2};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // It can still be clicked into and edited.
    QTest::mouseClick(w.Memo1->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(QApplication::focusWidget(), w.Memo1);
    QTest::keyClicks(w.Memo1, "xy");
    QVERIFY(w.Memo1->toPlainText().contains("xy"));
  }

  void sizeSelectorSteps_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("newGame");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("6 up") << 6 << int(Qt::Key_Up) << 7 << true << 0;
    QTest::newRow("6 down") << 6 << int(Qt::Key_Down) << 5 << true << 0;
    QTest::newRow("8 up") << 8 << int(Qt::Key_Up) << 8 << false << 0;
    QTest::newRow("3 down") << 3 << int(Qt::Key_Down) << 3 << false << 0;
    QTest::newRow("7 up") << 7 << int(Qt::Key_Up) << 8 << true << 0;
    QTest::newRow("4 down") << 4 << int(Qt::Key_Down) << 3 << true << 0;
    QTest::newRow("6 shift up") << 6 << int(Qt::Key_Up) << 7 << true << int(Qt::ShiftModifier);
    QTest::newRow("6 ctrl up") << 6 << int(Qt::Key_Up) << 7 << true << int(Qt::ControlModifier);
    QTest::newRow("6 ctrl shift down")
        << 6 << int(Qt::Key_Down) << 5 << true << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("6 alt up") << 6 << int(Qt::Key_Up) << 6 << false << int(Qt::AltModifier);
    QTest::newRow("6 alt down") << 6 << int(Qt::Key_Down) << 6 << false << int(Qt::AltModifier);
    QTest::newRow("6 meta up") << 6 << int(Qt::Key_Up) << 6 << false << int(Qt::MetaModifier);
  }

  void sizeSelectorSteps() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(bool, newGame);
    QFETCH(int, modifiers);
    Tfzellaro& w = Open();
    SetSize(w, start);
    QCOMPARE(Game(w).BoardSize, start);
    PutSentinel(w);
    const int draws = DrawCount(w);
    w.SpinEdit1->setFocus();
    QTest::keyClick(w.SpinEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.SpinEdit1->value(), expected);
    QCOMPARE(w.SpinEdit1->text(), QString::number(expected));
    QCOMPARE(Game(w).BoardSize, expected);
    QCOMPARE(!SentinelKept(w), newGame);
    QCOMPARE(DrawCount(w), newGame ? draws + 1 : draws);
    if (newGame) {
      QVERIFY(Game(w).CageCount > 0);
    }
  }

  void sizeSelectorArrowButtonSteps() {
    Tfzellaro& w = Open();
    QStyleOptionSpinBox option;
    option.initFrom(w.SpinEdit1);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up =
        w.SpinEdit1->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, w.SpinEdit1);
    QTest::mouseClick(w.SpinEdit1, Qt::LeftButton, {}, up.center());
    QCOMPARE(w.SpinEdit1->value(), 7);
    QCOMPARE(Game(w).BoardSize, 7);
  }

  // Held, the arrow steps after the repeat delay and then at its interval; off the arrow it pauses, back on
  // it it goes on, and it ends when the button is let go or the window loses the focus. The waits only ever
  // ask for steps that must come, or check that none came while none may.
  void sizeSelectorHeldArrowRepeats() {
    Tfzellaro& w = Open();
    SetSize(w, 3);
    QStyleOptionSpinBox option;
    option.initFrom(w.SpinEdit1);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QPoint up = w.SpinEdit1->style()
                          ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, w.SpinEdit1)
                          .center();
    auto* timer = w.findChild<QTimer*>("repeat");
    QVERIFY(timer != nullptr);
    const auto move = [&w](QPoint to) {
      QMouseEvent moved(QEvent::MouseMove, to, w.SpinEdit1->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                        {});
      QApplication::sendEvent(w.SpinEdit1, &moved);
    };
    QTest::mousePress(w.SpinEdit1, Qt::LeftButton, {}, up);
    QCOMPARE(w.SpinEdit1->value(), 4);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), layout::SpinRepeatDelayMs);
    QTRY_COMPARE_WITH_TIMEOUT(w.SpinEdit1->value(), 5, 5000);
    QCOMPARE(timer->interval(), layout::SpinRepeatIntervalMs);
    QTRY_COMPARE_WITH_TIMEOUT(w.SpinEdit1->value(), 6, 5000);
    move(QPoint(2, 2));  // off the arrows, in the field
    const int paused = w.SpinEdit1->value();
    QTest::qWait(350);
    QCOMPARE(w.SpinEdit1->value(), paused);
    QVERIFY(timer->isActive());
    move(up);
    QTRY_COMPARE_WITH_TIMEOUT(w.SpinEdit1->value(), paused + 1, 5000);
    QTest::mouseRelease(w.SpinEdit1, Qt::LeftButton, {}, up);
    QVERIFY(!timer->isActive());
    const int released = w.SpinEdit1->value();
    QTest::qWait(250);
    QCOMPARE(w.SpinEdit1->value(), released);
    QCOMPARE(Game(w).BoardSize, released);

    SetSize(w, 3);
    QTest::mousePress(w.SpinEdit1, Qt::LeftButton, {}, up);
    QVERIFY(timer->isActive());
    w.Button2->setFocus();  // a lost focus lets go as a release does
    QVERIFY(!timer->isActive());
    QTest::mouseRelease(w.SpinEdit1, Qt::LeftButton, {}, up);
    QCOMPARE(w.SpinEdit1->value(), 4);
  }

  // Only a left click takes the focus into the field, as on Win32 and the web: the middle
  // button, which Qt's click focus would take, leaves it where it was. The clicks come to the
  // window, as the system's do.
  void onlyALeftClickFocusesTheField() {
    Tfzellaro& w = Open();
    QCOMPARE(QApplication::focusWidget(), w.Checkbox1);
    const QPoint at = w.SpinEdit1->Field()->mapTo(&w, QPoint(5, w.SpinEdit1->Field()->height() / 2));
    QTest::mouseClick(w.windowHandle(), Qt::MiddleButton, {}, at);
    QCOMPARE(QApplication::focusWidget(), w.Checkbox1);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(QApplication::focusWidget(), w.SpinEdit1);
  }

  // Only the arrows and Up and Down step the selector: PageUp, PageDown and the wheel do nothing.
  void sizeSelectorIgnoresPageKeysAndWheel_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("wheel");
    QTest::newRow("pageUp") << int(Qt::Key_PageUp) << 0;
    QTest::newRow("pageDown") << int(Qt::Key_PageDown) << 0;
    QTest::newRow("wheelUp") << 0 << 120;
    QTest::newRow("wheelDown") << 0 << -120;
  }

  void sizeSelectorIgnoresPageKeysAndWheel() {
    QFETCH(int, key);
    QFETCH(int, wheel);
    Tfzellaro& w = Open();
    PutSentinel(w);
    w.SpinEdit1->setFocus();
    if (key != 0) {
      QTest::keyClick(w.SpinEdit1, Qt::Key(key));
    } else {
      const QPointF at(10, 10);
      QWheelEvent turned(at, w.SpinEdit1->mapToGlobal(at), {}, QPoint(0, wheel), Qt::NoButton, {},
                         Qt::NoScrollPhase, false);
      QApplication::sendEvent(w.SpinEdit1, &turned);
    }
    QCOMPARE(w.SpinEdit1->text(), QString("6"));
    QVERIFY(SentinelKept(w));
  }

  // An input method's text is refused like typed text.
  void sizeSelectorRefusesComposedText() {
    Tfzellaro& w = Open();
    PutSentinel(w);
    w.SpinEdit1->setFocus();
    w.SpinEdit1->findChild<QLineEdit*>()->selectAll();
    auto* field = w.SpinEdit1->findChild<QLineEdit*>();
    QInputMethodEvent composing(QStringLiteral("4"), {});
    QApplication::sendEvent(field, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("4"));
    QApplication::sendEvent(field, &committed);
    QCOMPARE(w.SpinEdit1->text(), QString("6"));
    QTest::keyClick(w.SpinEdit1, Qt::Key_Return);
    QCOMPARE(Game(w).BoardSize, 6);
  }

  void sizeSelectorRefusesInput_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("digit") << "5" << 0 << 0;
    QTest::newRow("letters") << "ab" << 0 << 0;
    QTest::newRow("minus") << "-" << 0 << 0;
    QTest::newRow("space") << " " << 0 << 0;
    QTest::newRow("paste") << "" << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("cut") << "" << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("shift insert") << "" << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    QTest::newRow("shift return") << "" << int(Qt::Key_Return) << int(Qt::ShiftModifier);
  }

  void sizeSelectorRefusesInput() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Tfzellaro& w = Open();
    QApplication::clipboard()->setText("4");
    PutSentinel(w);
    w.SpinEdit1->setFocus();
    w.SpinEdit1->findChild<QLineEdit*>()->selectAll();
    if (!typed.isEmpty()) {
      QTest::keyClicks(w.SpinEdit1, typed);
    } else {
      QTest::keyClick(w.SpinEdit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(w.SpinEdit1->text(), QString("6"));
    QCOMPARE(w.SpinEdit1->BoardValue(), 6);
    QVERIFY(SentinelKept(w));
  }

  void sizeSelectorIgnoresMiddleClickAndMenus() {
    Tfzellaro& w = Open();
    QApplication::clipboard()->setText("4");
    if (QApplication::clipboard()->supportsSelection()) {
      QApplication::clipboard()->setText("4", QClipboard::Selection);
    }
    QTest::mouseClick(w.SpinEdit1->findChild<QLineEdit*>(), Qt::MiddleButton);
    QCOMPARE(w.SpinEdit1->text(), QString("6"));
    QCOMPARE(w.SpinEdit1->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(w.SpinEdit1->findChild<QLineEdit*>()->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!w.SpinEdit1->findChild<QLineEdit*>()->acceptDrops());
  }

  void emptiedSelectorReadsAsMinimum() {
    Tfzellaro& w = Open();
    w.SpinEdit1->setFocus();
    QTest::keyClick(w.SpinEdit1, Qt::Key_Home);
    QTest::keyClick(w.SpinEdit1, Qt::Key_Delete);
    QCOMPARE(w.SpinEdit1->text(), QString());
    QCOMPARE(w.SpinEdit1->BoardValue(), 3);
    QCOMPARE(Game(w).BoardSize, 6);
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(Game(w).BoardSize, 3);
    QVERIFY(Game(w).CageCount > 0);
  }

  void stepFromAnEmptiedSelector_data() {
    QTest::addColumn<bool>("newGameFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("size");
    QTest::newRow("up") << false << int(Qt::Key_Up) << 4;
    QTest::newRow("down") << false << int(Qt::Key_Down) << 3;
    QTest::newRow("upAfterAGameOfThree") << true << int(Qt::Key_Up) << 4;
    QTest::newRow("downAfterAGameOfThree") << true << int(Qt::Key_Down) << 3;
  }

  // An emptied field reads as the minimum, so a step starts from there and deals a game of the
  // size it shows; the board never disagrees with the selector.
  void stepFromAnEmptiedSelector() {
    QFETCH(bool, newGameFirst);
    QFETCH(int, key);
    QFETCH(int, size);
    Tfzellaro& w = Open();
    SetSize(w, newGameFirst ? 4 : 7);
    w.SpinEdit1->setFocus();
    QTest::keyClick(w.SpinEdit1, Qt::Key_End);
    QTest::keyClick(w.SpinEdit1, Qt::Key_Backspace);
    QCOMPARE(w.SpinEdit1->text(), QString());
    if (newGameFirst) {
      QTest::keyClick(w.SpinEdit1, Qt::Key_Return);
      QCOMPARE(Game(w).BoardSize, 3);
    }
    PutSentinel(w);
    QTest::keyClick(w.SpinEdit1, static_cast<Qt::Key>(key));
    QCOMPARE(w.SpinEdit1->text(), QString::number(size));
    QCOMPARE(Game(w).BoardSize, size);
    QVERIFY(!SentinelKept(w));  // a fresh game
  }

  void enterStartsANewGameAnywhere_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("hint button, Return") << "Button1" << int(Qt::Key_Return);
    QTest::newRow("hint button, keypad Enter") << "Button1" << int(Qt::Key_Enter);
    QTest::newRow("rules, Return") << "Memo1" << int(Qt::Key_Return);
    QTest::newRow("rules, keypad Enter") << "Memo1" << int(Qt::Key_Enter);
    QTest::newRow("check box") << "Checkbox1" << int(Qt::Key_Return);
    QTest::newRow("selector") << "SpinEdit1" << int(Qt::Key_Return);
    QTest::newRow("new game button") << "Button2" << int(Qt::Key_Enter);
  }

  void enterStartsANewGameAnywhere() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    Tfzellaro& w = Open();
    const QString rules = w.Memo1->toPlainText();
    // Two cells left to fill, so a hint would fill one of them instead of clearing the board.
    FillWithSolution(MutableGame(w));
    At(MutableGame(w).Entries, 1, 1) = 0;
    At(MutableGame(w).Entries, 2, 1) = 0;
    const int draws = DrawCount(w);
    Control(focus)->setFocus();
    QCOMPARE(QApplication::focusWidget(), Control(focus));
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(Control(focus), Qt::Key(key), modifiers);
    QVERIFY(AllEntriesEmpty(Game(w)));
    QCOMPARE(DrawCount(w), draws + 1);
    QCOMPARE(w.Memo1->toPlainText(), rules);
    QVERIFY(w.isVisible());
  }

  void modifiedEnterGoesToTheControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    for (const char* focus : {"Memo1", "Button1", "Checkbox1", "SpinEdit1"}) {
      QTest::addRow("%s shift", focus) << QString(focus) << int(Qt::ShiftModifier);
      QTest::addRow("%s ctrl", focus) << QString(focus) << int(Qt::ControlModifier);
      QTest::addRow("%s alt", focus) << QString(focus) << int(Qt::AltModifier);
    }
  }

  void modifiedEnterGoesToTheControl() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    Tfzellaro& w = Open();
    const QString rules = w.Memo1->toPlainText();
    PutSentinel(w);
    const TGameState before = Game(w);
    Control(focus)->setFocus();
    QTest::keyClick(Control(focus), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(Control(focus), Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QVERIFY(w.isVisible());
    QVERIFY(SentinelKept(w));
    QVERIFY(Game(w).Entries == before.Entries);
    QCOMPARE(w.Memo1->toPlainText(), rules);
  }

  void escapeCloses_data() {
    QTest::addColumn<QString>("focus");
    for (const char* focus : {"Memo1", "Button1", "Button2", "Checkbox1", "SpinEdit1"}) {
      QTest::newRow(focus) << focus;
    }
  }

  void escapeCloses() {
    QFETCH(QString, focus);
    Tfzellaro& w = Open();
    Control(focus)->setFocus();
    QTest::keyClick(Control(focus), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  void clicksCycleACell_data() {
    QTest::addColumn<int>("singles");
    QTest::addColumn<int>("doubles");
    QTest::addColumn<int>("expected");
    QTest::newRow("one click") << 1 << 0 << 1;
    QTest::newRow("double click") << 0 << 1 << 2;
    QTest::newRow("click then double") << 1 << 1 << 3;
    QTest::newRow("past n back to empty") << 7 << 0 << 0;
    QTest::newRow("three doubles and a click") << 1 << 3 << 0;
  }

  void clicksCycleACell() {
    QFETCH(int, singles);
    QFETCH(int, doubles);
    QFETCH(int, expected);
    Tfzellaro& w = Open();
    const QPoint at = CellCentre(w, 3, 2);
    const int draws = DrawCount(w);
    for (int i = 0; i < singles; ++i) {
      QTest::mouseClick(w.PBox, Qt::LeftButton, {}, at);
    }
    for (int i = 0; i < doubles; ++i) {
      // What the platform delivers for a double click: press, release, double-click, release.
      QTest::mousePress(w.PBox, Qt::LeftButton, {}, at);
      QTest::mouseRelease(w.PBox, Qt::LeftButton, {}, at);
      QTest::mouseDClick(w.PBox, Qt::LeftButton, {}, at);
    }
    QCOMPARE(At(Game(w).Entries, 3, 2), expected);
    QCOMPARE(DrawCount(w), draws + singles + 2 * doubles);
  }

  void anyButtonAndModifierCycles_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
    QTest::newRow("shift left") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("ctrl right") << int(Qt::RightButton) << int(Qt::ControlModifier);
  }

  void anyButtonAndModifierCycles() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    Tfzellaro& w = Open();
    QTest::mouseClick(w.PBox, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), CellCentre(w, 6, 6));
    QCOMPARE(At(Game(w).Entries, 6, 6), 1);
  }

  void marginClickOnlyRepaints_data() {
    QTest::addColumn<QPoint>("at");
    QTest::newRow("top left corner") << QPoint(2, 2);
    QTest::newRow("left of the board") << QPoint(37, 100);
    QTest::newRow("below the board") << QPoint(300, 570);
    QTest::newRow("right of the board") << QPoint(590, 300);
  }

  void marginClickOnlyRepaints() {
    QFETCH(QPoint, at);
    Tfzellaro& w = Open();
    PutSentinel(w);
    const TGameState before = Game(w);
    const int draws = DrawCount(w);
    QTest::mouseClick(w.PBox, Qt::LeftButton, {}, at);
    QVERIFY(Game(w).Entries == before.Entries);
    QCOMPARE(DrawCount(w), draws + 1);
  }

  void hintFillsOneCell() {
    Tfzellaro& w = Open();
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    int filled = 0;
    for (int x = 1; x <= 6; ++x) {
      for (int y = 1; y <= 6; ++y) {
        if (At(Game(w).Entries, x, y) != 0) {
          ++filled;
          QCOMPARE(At(Game(w).Entries, x, y), At(Game(w).Solution, x, y));
        }
      }
    }
    QCOMPARE(filled, 1);
  }

  void checkBoxRepaintsWithHighlight() {
    Tfzellaro& w = Open();
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    const QImage plain = w.PBox->grab().toImage();
    const int draws = DrawCount(w);
    QTest::mouseClick(w.Checkbox1, Qt::LeftButton);
    QVERIFY(w.Checkbox1->isChecked());
    QVERIFY(DrawCount(w) > draws);
    const QImage highlighted = w.PBox->grab().toImage();
    QVERIFY(plain != highlighted);
    QCOMPARE(highlighted.pixelColor(0, 0), Colour(view::clWhite));
  }

  void congratulationAfterAPlayersDrawing_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("dismissKey");
    QTest::newRow("last click") << "click" << int(Qt::Key_Return);
    QTest::newRow("check box") << "toggle" << int(Qt::Key_Escape);
    QTest::newRow("margin click") << "margin" << int(Qt::Key_Return);
    QTest::newRow("hint") << "hint" << int(Qt::Key_Escape);
  }

  void congratulationAfterAPlayersDrawing() {
    QFETCH(QString, trigger);
    QFETCH(int, dismissKey);
    Tfzellaro& w = Open();
    TGameState& game = MutableGame(w);
    FillWithSolution(game);
    if (trigger == "click") {
      // One click short of the solution.
      At(game.Entries, 4, 5) = At(game.Solution, 4, 5) - 1;
    }
    TBoxWatcher watcher{Qt::Key(dismissKey)};
    if (trigger == "click") {
      QTest::mouseClick(w.PBox, Qt::LeftButton, {}, CellCentre(w, 4, 5));
    } else if (trigger == "toggle") {
      w.Checkbox1->click();
    } else if (trigger == "margin") {
      QTest::mouseClick(w.PBox, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      w.Button1->click();
    }
    QTRY_COMPARE(watcher.Shown, 1);
    const TGameState afterDismissal = Game(w);
    QTest::qWait(200);
    QCOMPARE(watcher.Shown, 1);
    QCOMPARE(watcher.MostAtOnce, 1);
    QCOMPARE(watcher.Title, Text(texts::Title));
    QCOMPARE(watcher.Text, Text(texts::Congratulation));
    QCOMPARE(watcher.ButtonTexts, QStringList{Text(texts::OkButton)});
    QVERIFY(!watcher.HasIcon);
    QVERIFY(watcher.OkIsDefaultAndEscape);
    // Neither Return nor Esc in the box reached the window.
    QVERIFY(w.isVisible());
    QVERIFY(zellaro::IsSolved(Game(w)));
    QVERIFY(Game(w).Entries == afterDismissal.Entries);
    QVERIFY(!CongratulationActive(w));
    // The focus is back with the window, so Enter and Esc work again at once.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
  }

  void congratulationComesBackOnlyForThePlayer() {
    Tfzellaro& w = Open();
    FillWithSolution(MutableGame(w));
    TBoxWatcher watcher;
    w.Checkbox1->click();
    QTRY_COMPARE(watcher.Shown, 1);

    // Repaints the system asks for draw the finished board but bring no box.
    const int draws = DrawCount(w);
    w.PBox->update();
    w.PBox->repaint();
    w.update();
    QTest::qWait(200);
    QVERIFY(DrawCount(w) > draws);
    QCOMPARE(watcher.Shown, 1);

    w.Checkbox1->click();
    QTRY_COMPARE(watcher.Shown, 2);
    QTest::mouseClick(w.PBox, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(watcher.Shown, 3);
    w.Button1->click();
    QTRY_COMPARE(watcher.Shown, 4);

    // A click on a cell changes it, and the board is no longer finished.
    const int before = At(Game(w).Entries, 2, 2);
    QTest::mouseClick(w.PBox, Qt::LeftButton, {}, CellCentre(w, 2, 2));
    QCOMPARE(At(Game(w).Entries, 2, 2), before == 6 ? 0 : before + 1);
    QVERIFY(!zellaro::IsSolved(Game(w)));
    QTest::qWait(200);
    QCOMPARE(watcher.Shown, 4);
    QCOMPARE(watcher.MostAtOnce, 1);
  }

  void neverTwoBoxesAtOnce() {
    Tfzellaro& w = Open();
    FillWithSolution(MutableGame(w));
    TBoxWatcher watcher;
    // Paints asked for while the box is open, by the player's paths and by the system's.
    watcher.WhileOpen = [&w](QMessageBox*) {
      w.Checkbox1->click();
      w.Button1Click();
      zellaro::session::TInput press =
          zellaro::session::MakeInput(zellaro::session::TControl::Board, zellaro::session::TInputKind::Press);
      press.X = 2;
      press.Y = 2;
      press.Width = w.PBox->width();
      press.Height = w.PBox->height();
      w.Send(press);
      w.PBox->repaint();
      QTest::qWait(100);
    };
    // Two player paints before the first box can open.
    w.Checkbox1->click();
    w.Checkbox1->click();
    QTRY_COMPARE(watcher.Shown, 1);
    QTest::qWait(200);
    QCOMPARE(watcher.Shown, 1);
    QCOMPARE(watcher.MostAtOnce, 1);
  }

  // Assistive technology sees the board as a table of n x n cells named from the game itself.
  void boardIsATableOfNamedCells() {
    Tfzellaro& w = Open();
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    w.Checkbox1->click();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.PBox);
    QVERIFY(board != nullptr);
    QCOMPARE(board->role(), QAccessible::Table);
    QCOMPARE(board->text(QAccessible::Name), Text(texts::BoardName));
    // No table interface: Orca would read a whole row on every Up and Down.
    QCOMPARE(board->tableInterface(), nullptr);
    QCOMPARE(board->childCount(), 36);
    int correct = 0;
    for (int y = 1; y <= 6; ++y) {
      for (int x = 1; x <= 6; ++x) {
        QAccessibleInterface* cell = board->child((y - 1) * 6 + x - 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(board->indexOfChild(cell), (y - 1) * 6 + x - 1);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->object(), nullptr);
        const QString name = cell->text(QAccessible::Name);
        QCOMPARE(name, QString::fromStdString(zellaro::session::texts::CellName(Game(w), {x, y}, true)));
        QVERIFY2(name.startsWith(PlaceOf(x, y)), qPrintable(name));
        correct += name.contains(", " + Text(texts::RightEntry)) ? 1 : 0;
        QCOMPARE(cell->tableCellInterface()->rowIndex(), y - 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), x - 1);
        // A point lookup in the cell's middle finds it.
        const QRect rect = cell->rect();
        QCOMPARE(rect.size(), QSize(87, 87));
        QCOMPARE(board->childAt(rect.center().x(), rect.center().y()), cell);
      }
    }
    QCOMPARE(correct, 1);  // the hinted cell, with the box on
  }

  void controlsHaveTheirNames() {
    Tfzellaro& w = Open();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.SpinEdit1);
    QCOMPARE(field->text(QAccessible::Name), Text(texts::SizeFieldName));
    QVERIFY(field->text(QAccessible::Name) !=
            QAccessible::queryAccessibleInterface(w.PBox)->text(QAccessible::Name));
    // A label relation would be read before the field's own name.
    QVERIFY(field->relations(QAccessible::Labelled).isEmpty());
    QAccessibleInterface* rules = QAccessible::queryAccessibleInterface(w.Memo1);
    QCOMPARE(rules->text(QAccessible::Name), Text(texts::RulesName));
    QVERIFY(rules->state().editable);
    QVERIFY(!rules->state().readOnly);
  }

  // The cell's press is the click: the same step, and the same box when it finishes the board.
  void pressingACellThroughItsActionStepsIt() {
    Tfzellaro& w = Open();
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(w.PBox)->child(4 * 6 + 3);
    QAccessibleActionInterface* action = cell->actionInterface();
    QVERIFY(action != nullptr);
    QCOMPARE(action->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                 QAccessibleActionInterface::setFocusAction()}));
    QCOMPARE(action->localizedActionName(QAccessibleActionInterface::pressAction()),
             Text(texts::PressAction));
    const int draws = DrawCount(w);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(At(Game(w).Entries, 4, 5), 1);
    QCOMPARE(DrawCount(w), draws + 1);
    QVERIFY(cell->text(QAccessible::Name).startsWith(PlaceOf(4, 5) + "1, "));

    // A screen reader that moves the focus to a cell takes the cursor along.
    QAccessible::queryAccessibleInterface(w.PBox)->child(1 * 6 + 2)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    QCOMPARE(Cursor(w), (zellaro::TCell{3, 2}));
    QCOMPARE(QApplication::focusWidget(), w.PBox);
    QTest::keyClick(w.PBox, Qt::Key_Space);
    QCOMPARE(At(Game(w).Entries, 3, 2), 1);

    FillWithSolution(MutableGame(w));
    At(MutableGame(w).Entries, 4, 5) = At(Game(w).Solution, 4, 5) - 1;
    TBoxWatcher watcher;
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(watcher.Shown, 1);
  }

  // Tab reaches the board; the arrows move its cursor, which assistive technology sees as the
  // focused cell, Space steps the cursor's cell, Enter and Esc keep their meaning. (The events
  // that tell a screen reader are checked over AT-SPI: offscreen Qt sends none.)
  void keyboardPlaysTheBoard() {
    Tfzellaro& w = Open();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(w.PBox);
    const auto focusedName = [board] {
      QAccessibleInterface* cell = board->focusChild();
      return cell != nullptr && cell->state().focused ? cell->text(QAccessible::Name) : QString();
    };
    QCOMPARE(focusedName(), QString());
    const QImage unfocused = w.PBox->grab().toImage();
    w.SpinEdit1->setFocus();
    QTest::keyClick(w.SpinEdit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.PBox);
    QVERIFY(focusedName().startsWith(PlaceOf(1, 1)));
    const QImage focused = w.PBox->grab().toImage();
    QVERIFY(focused != unfocused);
    // The mark in cell (1, 1), just inside its walls.
    QCOMPARE(focused.pixelColor(FirstCell(6) + QPoint(2, 40)), Colour(view::clNavy));

    QTest::keyClick(w.PBox, Qt::Key_Right);
    QTest::keyClick(w.PBox, Qt::Key_Down);
    QTest::keyClick(w.PBox, Qt::Key_Down);
    QVERIFY2(focusedName().startsWith(PlaceOf(2, 3)), qPrintable(focusedName()));
    QVERIFY2(AllEntriesEmpty(Game(w)), "moving enters nothing");

    for (const int expected : {1, 2}) {
      QTest::keyClick(w.PBox, Qt::Key_Space);
      QCOMPARE(At(Game(w).Entries, 2, 3), expected);
      QVERIFY2(focusedName().startsWith(PlaceOf(2, 3) + QString("%1, ").arg(expected)),
               qPrintable(focusedName()));
    }
    // Z, S and B read the row, the column and the cage through the notification, and change
    // nothing; Ctrl with them is no reading key.
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(w.Announcer);
    const zellaro::TGrid entries = Game(w).Entries;
    const auto said = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      w.Announcer->Announce(QString());
      QTest::keyClick(w.PBox, key, modifiers);
      return note->text(QAccessible::Name);
    };
    const std::array<std::int32_t, 6> rowThree{0, 2, 0, 0, 0, 0};
    const std::array<std::int32_t, 6> columnTwo{0, 0, 2, 0, 0, 0};
    QCOMPARE(said(Qt::Key_Z), Text(texts::RowReadingFrom(3, rowThree)));
    QCOMPARE(said(Qt::Key_S), Text(texts::ColumnReadingFrom(2, columnTwo)));
    QCOMPARE(said(Qt::Key_Z, Qt::ShiftModifier), Text(texts::RowReadingFrom(3, rowThree)));
    QCOMPARE(said(Qt::Key_B), QString::fromStdString(zellaro::session::texts::CageReading(Game(w), {2, 3})));
    QCOMPARE(said(Qt::Key_Z, Qt::ControlModifier), QString());
    QCOMPARE(said(Qt::Key_X), QString());
    QCOMPARE(Game(w).Entries, entries);
    // Digits and Backspace are no way to enter a digit.
    QTest::keyClick(w.PBox, Qt::Key_5);
    QTest::keyClick(w.PBox, Qt::Key_Backspace);
    QCOMPARE(At(Game(w).Entries, 2, 3), 2);

    QTest::keyClick(w.PBox, Qt::Key_Return);
    QVERIFY2(AllEntriesEmpty(Game(w)), "Enter deals a new game from the board too");
    QCOMPARE(note->text(QAccessible::Name), QString::fromStdString(texts::NewBoardText(6)));
    QCOMPARE(QApplication::focusWidget(), w.PBox);
    QTest::keyClick(w.PBox, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
  }

  // Without the focus the board looks exactly as before the cursor existed.
  void focusMarkLeavesNoTrace() {
    Tfzellaro& w = Open();
    const QImage before = w.PBox->grab().toImage();
    w.PBox->setFocus();
    QTRY_VERIFY(w.PBox->grab().toImage() != before);
    w.Checkbox1->setFocus();
    QTRY_COMPARE(w.PBox->grab().toImage(), before);
  }

  // A hint is said aloud through a notification that shows nothing.
  void hintIsAnnounced() {
    Tfzellaro& w = Open();
    w.Button1->click();
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(w.Announcer);
    QCOMPARE(note->role(), QAccessible::Notification);
    QVERIFY(w.Announcer->isVisible());
    QCOMPARE(w.Announcer->size(), QSize(0, 0));
    int x = 0;
    int y = 0;
    for (int cx = 1; cx <= 6; ++cx) {
      for (int cy = 1; cy <= 6; ++cy) {
        if (At(Game(w).Entries, cx, cy) != 0) {
          x = cx;
          y = cy;
        }
      }
    }
    QVERIFY(x > 0);
    QCOMPARE(note->text(QAccessible::Name),
             QString::fromStdString(zellaro::session::texts::CellName(Game(w), {x, y}, false)));
  }

  // The box opens after the finished board is drawn; a new game, a size step or a further click
  // that arrives before it does cancels it.
  void congratulationOnlyOverTheBoardThatFinished_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Neues Spiel") << "button";
    QTest::newRow("size step") << "size";
    QTest::newRow("the cell again") << "click";
    QTest::newRow("check box") << "toggle";
  }

  void congratulationOnlyOverTheBoardThatFinished() {
    QFETCH(QString, then);
    Tfzellaro& w = Open();
    FillWithSolution(MutableGame(w));
    At(MutableGame(w).Entries, 4, 5) = At(Game(w).Solution, 4, 5) - 1;
    TBoxWatcher watcher;
    // One batch: nothing runs between the two events.
    QTest::mouseClick(w.PBox, Qt::LeftButton, {}, CellCentre(w, 4, 5));
    if (then == "enter") {
      QTest::keyClick(w.Checkbox1, Qt::Key_Return);
    } else if (then == "button") {
      w.Button2->click();
    } else if (then == "size") {
      QTest::keyClick(w.SpinEdit1, Qt::Key_Up);
    } else if (then == "click") {
      QTest::mouseClick(w.PBox, Qt::LeftButton, {}, CellCentre(w, 4, 5));
    } else {
      w.Checkbox1->click();
    }
    QTest::qWait(300);
    const bool finished = zellaro::IsSolved(Game(w));
    QCOMPARE(finished, then == "toggle");
    QCOMPARE(watcher.Shown, finished ? 1 : 0);
    QVERIFY(!CongratulationActive(w));
  }

  void newGameClearsAFinishedBoard() {
    Tfzellaro& w = Open();
    FillWithSolution(MutableGame(w));
    TBoxWatcher watcher;
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(AllEntriesEmpty(Game(w)));
    QTest::qWait(100);
    QCOMPARE(watcher.Shown, 0);
  }
};

// QTEST_MAIN, but ending the way the program does: under Wayland Qt's teardown can hang.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  int status = 0;
  {
    WindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    status = QTest::qExec(&test, argc, argv);
  }
  return zellaro::qt::EndApplication(status);
}

#include "WindowTest.moc"
