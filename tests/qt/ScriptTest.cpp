// The window's scripts, performed with Qt's own events on the real window: every answer the
// window gives must be the one the session gives to the same script.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionSpinBox>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "qt/BoardAccessible.h"
#include "qt/ProcessEnd.h"
#include "qt/Uzellaro.h"
#include "tests/qt/WindowPeer.h"
#include "tests/support/RandomRun.h"
#include "tests/support/WindowScripts.h"

using zellaro::qt::Tfzellaro;
namespace session = zellaro::session;
namespace zt = zellaro::testing;

namespace {

Qt::KeyboardModifiers ModifiersOf(const session::TModifiers& held) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ShiftModifier, held.Shift);
  modifiers.setFlag(Qt::ControlModifier, held.Ctrl);
  modifiers.setFlag(Qt::AltModifier, held.Alt);
  modifiers.setFlag(Qt::MetaModifier, held.Meta);
  return modifiers;
}

Qt::Key QtKey(const zt::TKeyStroke& stroke) {
  using session::TKey;
  switch (stroke.Key) {
    case TKey::Enter: return Qt::Key_Return;
    case TKey::Escape: return Qt::Key_Escape;
    case TKey::Tab: return stroke.Held.Shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case TKey::Left: return Qt::Key_Left;
    case TKey::Right: return Qt::Key_Right;
    case TKey::Up: return Qt::Key_Up;
    case TKey::Down: return Qt::Key_Down;
    case TKey::PageUp: return Qt::Key_PageUp;
    case TKey::PageDown: return Qt::Key_PageDown;
    case TKey::Home: return Qt::Key_Home;
    case TKey::End: return Qt::Key_End;
    case TKey::Space: return Qt::Key_Space;
    case TKey::Backspace: return Qt::Key_Backspace;
    case TKey::Delete: return Qt::Key_Delete;
    case TKey::Insert: return Qt::Key_Insert;
    case TKey::Character: return static_cast<Qt::Key>(stroke.Character);
    case TKey::Other: break;
  }
  return Qt::Key_unknown;
}

Qt::MouseButton QtButton(const std::string& name) {
  switch (zt::ButtonNamed(name)) {
    case session::TButton::Left: return Qt::LeftButton;
    case session::TButton::Middle: return Qt::MiddleButton;
    case session::TButton::Right: return Qt::RightButton;
    case session::TButton::Other: break;
  }
  return name == "forward" ? Qt::ForwardButton : Qt::BackButton;
}

// Performs the scripts' steps on one window with Qt's events, as a player's would come.
class TQtPlayer final : public zt::TScriptPlayer {
 public:
  TQtPlayer() : window_(std::make_unique<Tfzellaro>(nullptr, zt::ScriptSeed)) {
    zellaro::qt::TWindowPeer::WatchAnswers(
        *window_, [this](const session::TInput& input, const session::TAnswer& answer) {
          recorder_.Add(input, answer);
        });
    // A congratulation is dismissed as soon as it shows, as its OK would be.
    closer_.setInterval(20);
    QObject::connect(&closer_, &QTimer::timeout, [] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
          box->defaultButton()->click();
        }
      }
    });
    closer_.start();
    // Each script starts with nothing to paste.
    QApplication::clipboard()->clear();
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); })) {
      qWarning("the window did not become active");
    }
    QTest::qWait(20);
    recorder_.TakeStep();
  }

  std::string Do(const zt::TScriptStep& step) override {
    Tfzellaro& w = *window_;
    const auto& args = step.Args;
    if (step.Verb == "key") {
      const zt::TKeyStroke stroke = zt::ParseKey(args.at(0));
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
      QTest::keyClick(target, QtKey(stroke), ModifiersOf(stroke.Held));
    } else if (step.Verb == "compose") {
      const QString text =
          QString::fromStdString(zt::TReferenceWindow::Unescaped(args.empty() ? "" : args.at(0)));
      // To the control that has the focus, as an input method gives it.
      QWidget* target =
          QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w.SpinEdit1->Field();
      if (text.isEmpty()) {
        // Begun, then cancelled.
        QInputMethodEvent begun(QStringLiteral("x"), {});
        QApplication::sendEvent(target, &begun);
        QInputMethodEvent cancelled;
        QApplication::sendEvent(target, &cancelled);
      } else {
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(target, &committed);
      }
    } else if (step.Verb == "paste") {
      QApplication::clipboard()->setText(QString::fromStdString(zt::TReferenceWindow::Unescaped(args.at(0))));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    } else if (step.Verb == "drop") {
      QApplication::clipboard()->setText(QString::fromStdString(zt::TReferenceWindow::Unescaped(args.at(0))));
      Drop(QString::fromStdString(zt::TReferenceWindow::Unescaped(args.at(0))));
    } else if (step.Verb == "click") {
      QWidget* target = w.WidgetOf(zt::ControlNamed(args.at(0)));
      if (target == w.Memo1) {
        target = w.Memo1->viewport();
      }
      QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
    } else if (step.Verb == "press" || step.Verb == "release") {
      const session::TControl control = zt::ControlNamed(args.at(0));
      if (control == session::TControl::Board) {
        BoardButton(step.Verb == "press", QtButton(args.at(1)), args);
      } else {
        const auto [target, at] = PressPlace(control);
        if (step.Verb == "press") {
          QTest::mousePress(target, QtButton(args.at(1)), {}, at);
        } else {
          QTest::mouseRelease(target, QtButton(args.at(1)), {}, at);
        }
      }
    } else if (step.Verb == "move") {
      const QPoint to = PointOn(zt::ControlNamed(args.at(0)));
      QMouseEvent moved(QEvent::MouseMove, to, w.SpinEdit1->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                        {});
      QApplication::sendEvent(w.SpinEdit1, &moved);
    } else if (step.Verb == "tick") {
      const int before = recorder_.Ticks();
      if (!QTest::qWaitFor([&] { return recorder_.Ticks() > before; }, 2000)) {
        return "(no tick came)";
      }
    } else if (step.Verb == "wait") {
      QTest::qWait(500);
    } else if (step.Verb == "wheel") {
      const QPoint at(4, 4);
      QWheelEvent wheel(at, w.SpinEdit1->mapToGlobal(at), {}, QPoint(0, args.at(0) == "up" ? 120 : -120),
                        Qt::NoButton, {}, Qt::NoScrollPhase, false);
      QApplication::sendEvent(QApplication::focusWidget(), &wheel);
    } else if (step.Verb == "cellpress" || step.Verb == "cellfocus") {
      QAccessibleInterface* cell =
          dynamic_cast<zellaro::qt::TBoardAccessible*>(QAccessible::queryAccessibleInterface(w.PBox))
              ->Cell({std::stoi(args.at(0)), std::stoi(args.at(1))});
      if (cell == nullptr) {
        return "(no such cell)";
      }
      cell->actionInterface()->doAction(step.Verb == "cellpress"
                                            ? QAccessibleActionInterface::pressAction()
                                            : QAccessibleActionInterface::setFocusAction());
      // The cell's focus is told once Qt has told of the board's.
      QTest::qWait(10);
    } else if (step.Verb == "painted") {
      if (!QTest::qWaitFor([this] { return recorder_.PaintSettled(); }, 2000)) {
        return "(no congratulation came and went)";
      }
      return recorder_.TakePainted();
    } else if (step.Verb == "activate") {
      window_->activateWindow();
      if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); })) {
        return "(the window did not become active again)";
      }
    } else if (step.Verb == "deactivate") {
      other_ = std::make_unique<QWidget>();
      other_->show();
      other_->activateWindow();
      if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == other_.get(); })) {
        return "(the other window did not become active)";
      }
    }
    return recorder_.TakeStep();
  }

  [[nodiscard]] zt::TShownState Shown() const override {
    const QLineEdit* field = window_->SpinEdit1->Field();
    const int caret = field->cursorPosition();
    const std::pair<int, int> selection = field->hasSelectedText()
                                              ? std::pair{field->selectionStart(), field->selectionEnd()}
                                              : std::pair{caret, caret};
    // The window's own focus, which it keeps while another window is the active one.
    return {field->text().toStdString(), window_->ControlOf(window_->focusWidget()),
            window_->Checkbox1->isChecked(), Cursor(*window_), selection};
  }

 private:
  // A press or release on the board the way a platform brings it, through the window, at the
  // point as finely as the script gives it (a Wayland pointer's position has fractions too).
  void BoardButton(bool press, Qt::MouseButton button, const std::vector<std::string>& args) {
    const auto [x, y] = zt::BoardPoint(Game(*window_).BoardSize, args);
    QWindow* handle = window_->windowHandle();
    const QPointF local = window_->PBox->mapTo(window_.get(), QPointF(x, y));
    QTestPrivate::qtestMouseButtons.setFlag(button, press);
    // Far apart in time: no two presses make a double click.
    timestamp_ += 10000;
    qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), QTestPrivate::qtestMouseButtons, button,
                        press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, {}, timestamp_);
  }

  // Text dragged over the focused control and dropped there, as Qt's drag manager hands it out:
  // to the first widget from there up that takes drops, if any.
  void Drop(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target); memo != nullptr) {
      target = memo->viewport();
    }
    while (target != nullptr && !target->acceptDrops()) {
      target = target->isWindow() ? nullptr : target->parentWidget();
    }
    if (target == nullptr) {
      return;
    }
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (move.isAccepted()) {
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(target, &drop);
    }
  }

  // The widget a press on a control lands on, and where: the arrows' centres, the panel's gap
  // at its top left corner, any other control's centre.
  std::pair<QWidget*, QPoint> PressPlace(session::TControl control) const {
    Tfzellaro& w = *window_;
    QWidget* target = w.WidgetOf(control);
    switch (control) {
      case session::TControl::SelectorUp:
      case session::TControl::SelectorDown: return {w.SpinEdit1, PointOn(control)};
      case session::TControl::Selector: target = w.SpinEdit1->Field(); break;
      case session::TControl::Rules: target = w.Memo1->viewport(); break;
      case session::TControl::Label: target = w.Label1; break;
      case session::TControl::Panel: return {w.Panel1, QPoint(8, 8)};
      default: break;
    }
    return {target, target->rect().center()};
  }

  // Where on the selector an arrow is: its centre, or off the selector.
  QPoint PointOn(session::TControl control) const {
    Tfzellaro& w = *window_;
    if (control != session::TControl::SelectorUp && control != session::TControl::SelectorDown) {
      return {-20, -20};
    }
    QStyleOptionSpinBox option;
    option.initFrom(w.SpinEdit1);
    const QStyle::SubControl part =
        control == session::TControl::SelectorUp ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    option.subControls = part;
    return w.SpinEdit1->style()->subControlRect(QStyle::CC_SpinBox, &option, part, w.SpinEdit1).center();
  }

  std::unique_ptr<Tfzellaro> window_;
  std::unique_ptr<QWidget> other_;
  int timestamp_ = 0;
  zt::TScriptRecorder recorder_;
  QTimer closer_;
};

std::unique_ptr<zt::TScriptPlayer> NewPlayer() {
  return std::make_unique<TQtPlayer>();
}

}  // namespace

class ScriptTest : public QObject {
  Q_OBJECT

  // The scripts to be run at the screen's ratio, which QT_SCALE_FACTOR sets.
  static std::vector<std::size_t> Rows() {
    const double ratio = QApplication::primaryScreen()->devicePixelRatio();
    const std::vector<zt::TScript> scripts = zt::ReadScripts();
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      if (std::any_of(scripts[i].Ratios.begin(), scripts[i].Ratios.end(),
                      [ratio](double r) { return std::abs(r - ratio) < 1e-9; })) {
        rows.push_back(i);
      }
    }
    return rows;
  }

 private slots:
  void initTestCase() {
    // The board's accessible cells are what a screen reader presses and focuses.
    QAccessible::setActive(true);
    QVERIFY2(!Rows().empty(), "no script is run at this scale (QT_SCALE_FACTOR)");
  }

  void scripts_data() {
    QTest::addColumn<int>("index");
    const std::vector<zt::TScript> scripts = zt::ReadScripts();
    for (const std::size_t i : Rows()) {
      QTest::newRow(scripts[i].Name.c_str()) << static_cast<int>(i);
    }
  }

  void scripts() {
    QFETCH(int, index);
    const zt::TScript script = zt::ReadScripts().at(static_cast<std::size_t>(index));
    const std::vector<std::string> faults = zt::PlayScript(script, NewPlayer);
    for (const std::string& fault : faults) {
      qWarning("%s", fault.c_str());
    }
    QVERIFY2(faults.empty(), "the window's answers differ from the session's (see above)");
  }

  // Random scripts at one device pixel a pixel (see RandomRunAsked for the settings).
  void random_scripts() {
    if (std::abs(QApplication::primaryScreen()->devicePixelRatio() - 1) > 1e-9) {
      QSKIP("random scripts run at one device pixel a pixel");
    }
    const zt::TRandomRun run = zt::RandomRunAsked(200);
    const zt::TRandomRunCounts counts =
        zt::RunRandomScripts(run, NewPlayer, [](const std::string& fault) { qWarning("%s", fault.c_str()); });
    qInfo("%s", zt::CountsLine(run, counts).c_str());
    QVERIFY2(counts.Failed == 0, "random scripts differ from the session's answers (see above)");
  }
};

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  int status = 0;
  {
    ScriptTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  return zellaro::qt::EndApplication(status);
}

#include "ScriptTest.moc"
