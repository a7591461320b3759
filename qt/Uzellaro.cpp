#include "qt/Uzellaro.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

#include "assets/icon/zellaro.xpm"
#include "qt/BoardAccessible.h"
#include "qt/surface/QtPaintArea.h"
#include "qt/surface/QtString.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"

namespace zellaro::qt {

namespace {

namespace layout = session::layout;
namespace texts = session::texts;

const QColor kPanelGrey(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B);
const QColor kWhite(view::clWhite.R, view::clWhite.G, view::clWhite.B);

// A menu item's caption with its key after a tab, where a menu shows an item's shortcut.
QString ItemText(std::string_view caption, Qt::Key key) {
  return ToQString(caption) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

QRect Rect(const layout::TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

// Qt's modifiers as the window reads them; the keypad's flag is no modifier.
session::TModifiers Held(Qt::KeyboardModifiers modifiers) {
  return {.Shift = modifiers.testFlag(Qt::ShiftModifier),
          .Ctrl = modifiers.testFlag(Qt::ControlModifier),
          .Alt = modifiers.testFlag(Qt::AltModifier),
          .Meta = modifiers.testFlag(Qt::MetaModifier)};
}

constexpr std::pair<int, session::TKey> kKeys[] = {{Qt::Key_Return, session::TKey::Enter},
                                                   {Qt::Key_Enter, session::TKey::Enter},
                                                   {Qt::Key_Escape, session::TKey::Escape},
                                                   {Qt::Key_Tab, session::TKey::Tab},
                                                   {Qt::Key_Backtab, session::TKey::Tab},
                                                   {Qt::Key_Left, session::TKey::Left},
                                                   {Qt::Key_Right, session::TKey::Right},
                                                   {Qt::Key_Up, session::TKey::Up},
                                                   {Qt::Key_Down, session::TKey::Down},
                                                   {Qt::Key_PageUp, session::TKey::PageUp},
                                                   {Qt::Key_PageDown, session::TKey::PageDown},
                                                   {Qt::Key_Home, session::TKey::Home},
                                                   {Qt::Key_End, session::TKey::End},
                                                   {Qt::Key_Space, session::TKey::Space},
                                                   {Qt::Key_Backspace, session::TKey::Backspace},
                                                   {Qt::Key_Delete, session::TKey::Delete},
                                                   {Qt::Key_Insert, session::TKey::Insert}};

session::TInput KeyInput(session::TControl control, const QKeyEvent& event) {
  session::TInput input = session::MakeInput(control, session::TInputKind::Key);
  const int key = event.key();
  if (const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                       [key](const auto& entry) { return entry.first == key; });
      known != std::end(kKeys)) {
    input.Key = known->second;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    input.Key = session::TKey::Character;
    input.Character = static_cast<char>(key);
  }
  input.Held = Held(event.modifiers());
  input.Text = event.text().toStdString();
  return input;
}

session::TButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return session::TButton::Left;
    case Qt::MiddleButton: return session::TButton::Middle;
    case Qt::RightButton: return session::TButton::Right;
    default: return session::TButton::Other;
  }
}

// Qt 6.4 rounds a press's position on the widget to whole pixels, which at a fractional scale
// can put a point just before a cell's edge into the next cell; the position in the window keeps
// its fraction. An event sent to the widget itself carries no position in the window, and is
// taken as it comes.
QPointF BoardPosition(const QMouseEvent& mouse, const QWidget& board) {
  const QPointF exact = board.mapFrom(board.window(), mouse.scenePosition());
  return (exact - mouse.position()).manhattanLength() <= 1 ? exact : mouse.position();
}

QWidget* MakePanel(QWidget* parent, const QColor& colour, const QRect& geometry) {
  auto* panel = new QWidget(parent);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, colour);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
  panel->setGeometry(geometry);
  return panel;
}

}  // namespace

// Every input of the window's widgets goes to the window before the widget sees it.
class TInputFilter final : public QObject {
 public:
  explicit TInputFilter(Tfzellaro* form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
      return false;
    }
    // A press in the open congratulation is the box's: the window hears of it, and Qt's box, whose
    // OK holds the focus, goes on as it does.
    if (QWidget* box = widget->window(); box != form_) {
      if (event->type() == QEvent::MouseButtonPress && box->parentWidget() == form_) {
        const QWidget* under =
            box->childAt(box->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
        if ((under != nullptr ? under : box) == widget) {
          session::TInput press =
              session::MakeInput(session::TControl::Congratulation, session::TInputKind::Press);
          press.Button = ButtonOf(static_cast<QMouseEvent*>(event)->button());
          form_->Send(press);
        }
      }
      return false;
    }
    using session::TControl;
    using session::TInputKind;
    QLineEdit* field = form_->SpinEdit1->Field();
    const bool selector = widget == form_->SpinEdit1 || widget == field;
    switch (event->type()) {
      // Every key is the window's to decide, before any shortcut: none may fire on its own.
      case QEvent::ShortcutOverride: event->accept(); return true;
      // A key a control leaves goes on through the panels it sits on, which are no control.
      case QEvent::KeyPress: {
        const TControl control = form_->ControlOf(widget);
        if (widget != form_ && form_->WidgetOf(control) != widget) {
          return false;
        }
        session::TInput key = KeyInput(control, *static_cast<QKeyEvent*>(event));
        if (control == TControl::Selector) {
          const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
          key.SelectionStart = start;
          key.SelectionEnd = start + static_cast<int>(field->selectedText().size());
        }
        return form_->Send(key).Handled;
      }
      case QEvent::InputMethod: {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // The rules take a composition as they take a paste: without its line breaks.
        if (widget == form_->Memo1 && !input->commitString().isEmpty()) {
          session::TInput edit = session::MakeInput(TControl::Rules, TInputKind::Edit);
          edit.Source = session::TEditSource::Composed;
          edit.Text = input->commitString().toStdString();
          const session::TAnswer answer = form_->Send(edit);
          if (answer.Insert) {
            form_->Memo1->insertPlainText(ToQString(*answer.Insert));
          }
          return answer.Handled || answer.Insert;
        }
        // An input method gives its text to the spin box, which hands it to its field unseen.
        if (!selector || (input->commitString().isEmpty() && input->preeditString().isEmpty())) {
          return false;
        }
        session::TInput edit = session::MakeInput(TControl::Selector, TInputKind::Edit);
        edit.Source = session::TEditSource::Composed;
        edit.Text = input->commitString().toStdString();
        return form_->Send(edit).Handled;
      }
      // Every press is the window's, on a control or not, once: where the widget under the
      // pointer leaves it, Qt hands it on to the widgets below, which are not where it landed.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (const QWidget* under = form_->childAt(form_->mapFromGlobal(mouse->globalPosition().toPoint()));
            (under != nullptr ? under : form_) != widget) {
          return false;
        }
        if (widget == form_->PBox) {
          session::TInput press = session::MakeInput(TControl::Board, TInputKind::Press);
          press.Button = ButtonOf(mouse->button());
          const QPointF at = BoardPosition(*mouse, *form_->PBox);
          press.X = at.x();
          press.Y = at.y();
          press.Width = form_->PBox->width();
          press.Height = form_->PBox->height();
          return form_->Send(press).Handled;
        }
        const TControl control = widget == form_->SpinEdit1
                                     ? form_->SpinEdit1->PartAt(mouse->position().toPoint())
                                     : form_->ControlOf(widget);
        session::TInput press = session::MakeInput(control, TInputKind::Press);
        press.Button = ButtonOf(mouse->button());
        // Qt draws the pressed arrow; it never steps on its own.
        const bool arrow = control == TControl::SelectorUp || control == TControl::SelectorDown;
        return form_->Send(press).Handled && !arrow;
      }
      case QEvent::MouseButtonRelease:
        if (selector) {
          session::TInput release = session::MakeInput(
              widget == field ? TControl::Selector : TControl::SelectorUp, TInputKind::Release);
          release.Button = ButtonOf(static_cast<QMouseEvent*>(event)->button());
          return form_->Send(release).Handled;
        }
        return false;
      case QEvent::MouseMove:
        if (widget == form_->SpinEdit1 && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) {
          const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
          form_->Send(session::MakeInput(form_->SpinEdit1->PartAt(at), TInputKind::Move));
          return true;
        }
        return false;
      case QEvent::Wheel:
        if (selector) {
          session::TInput wheel = session::MakeInput(TControl::Selector, TInputKind::Wheel);
          wheel.Delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
          wheel.Held = Held(static_cast<QWheelEvent*>(event)->modifiers());
          return form_->Send(wheel).Handled;
        }
        return false;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (const TControl control = form_->ControlOf(widget);
            widget != field && control != TControl::None && control != TControl::Window) {
          form_->Send(session::MakeInput(
              control, event->type() == QEvent::FocusIn ? TInputKind::FocusIn : TInputKind::FocusOut));
        }
        return false;
      default: return false;
    }
  }

 private:
  Tfzellaro* form_;
};

// ---- Window ----

Tfzellaro::Tfzellaro(QWidget* parent, std::optional<std::uint64_t> seed)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      seed_(seed) {
  InstallBoardAccessibility();
  setWindowTitle(ToQString(texts::Title));
  QFont font(ToQString(layout::FontFace));
  font.setPixelSize(layout::FontPixelHeight);
  setFont(font);

  CreateMenu();
  CreateControls();
  ConnectEvents();

  setFixedSize(layout::ClientWidth, layout::ClientHeight);
  if (const QScreen* screen = this->screen(); screen != nullptr) {
    const QRect area = screen->availableGeometry();
    const layout::TRect placed =
        layout::CentredOn({area.x(), area.y(), area.width(), area.height()}, width(), height());
    move(placed.Left, placed.Top);
  }
  FormCreate();
}

Tfzellaro::~Tfzellaro() {
  FormDestroy();
}

void Tfzellaro::CreateMenu() {
  MM1 = std::make_unique<TMainMenu>(this);
  MP3 = MM1->AddItem(ToQString(texts::FileMenu));
  MP3->setVisible(false);

  // The items show their keys as a menu shows a shortcut, after a tab; the keys themselves are
  // the window's to decide, wherever the focus is.
  MP1 = MM1->AddItem(MP3, ItemText(texts::EndItem, Qt::Key_Escape));
  MP2 = MM1->AddItem(MP3, ItemText(texts::ReturnItem, Qt::Key_Return));
  MP2->setVisible(false);
}

void Tfzellaro::CreateControls() {
  const QRect client(0, 0, layout::ClientWidth, layout::ClientHeight);
  Panel3 = MakePanel(this, kWhite, client);
  Panel2 = MakePanel(Panel3, kWhite, client);
  Panel1 = MakePanel(Panel2, kPanelGrey, Rect(layout::Panel1));

  Label1 = new QLabel(ToQString(texts::SizeLabel), Panel1);
  Label1->setGeometry(Rect(layout::Label1));

  SpinEdit1 = new TSpinEdit(Panel1);
  SpinEdit1->setGeometry(Rect(layout::SpinEdit1));
  // The label reads like the board's name: the field has a name of its own for assistive
  // technology, and no label relation, which Orca would read before that name.
  SpinEdit1->setAccessibleName(ToQString(texts::SizeFieldName));

  Button2 = new QPushButton(ToQString(texts::NewGameButton), Panel1);
  Button2->setGeometry(Rect(layout::Button2));

  Memo1 = new TMemo(Panel1);
  Memo1->setGeometry(Rect(layout::Memo1));
  Memo1->setAccessibleName(ToQString(texts::RulesName));

  Button1 = new QPushButton(ToQString(texts::HintButton), Panel1);
  Button1->setGeometry(Rect(layout::Button1));

  Checkbox1 = new QCheckBox(ToQString(texts::HighlightBox), Panel1);
  Checkbox1->setGeometry(Rect(layout::Checkbox1));
  Checkbox1->setChecked(false);

  PBox = new TPaintBox(Panel2);
  PBox->setGeometry(Rect(layout::PBox));
  // Inside a status bar, Orca says an announcement's text without calling it a notification.
  auto* announcements = new QStatusBar(Panel2);
  announcements->setSizeGripEnabled(false);
  announcements->setGeometry(0, 0, 0, 0);
  Announcer = new TAnnouncer(announcements);

  // The focus moves where the window says, never by Qt's click or wheel focus: Tab, the only
  // way Qt would move it besides, is the window's too.
  for (QWidget* control :
       {static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Checkbox1)}) {
    control->setFocusPolicy(Qt::TabFocus);
  }
  // Tab is the window's; Qt's own chain only decides nothing when Tab never gets through.
  const std::vector<session::TControl>& order = session::TWindow::TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(WidgetOf(order[i - 1]), WidgetOf(order[i]));
  }
}

QWidget* Tfzellaro::WidgetOf(session::TControl control) const {
  using session::TControl;
  switch (control) {
    case TControl::Board: return PBox;
    case TControl::Selector:
    case TControl::SelectorUp:
    case TControl::SelectorDown: return SpinEdit1;
    case TControl::NewGame: return Button2;
    case TControl::Hint: return Button1;
    case TControl::Highlight: return Checkbox1;
    case TControl::Rules: return Memo1;
    default: return nullptr;
  }
}

session::TControl Tfzellaro::ControlOf(const QObject* widget) const {
  using session::TControl;
  for (const QObject* at = widget; at != nullptr; at = at->parent()) {
    for (const TControl control : {TControl::Board, TControl::Selector, TControl::NewGame, TControl::Hint,
                                   TControl::Highlight, TControl::Rules}) {
      if (at == WidgetOf(control)) {
        return control;
      }
    }
    if (at == Label1) {
      return TControl::Label;
    }
    if (at == Panel1) {
      return TControl::Panel;
    }
    if (at == this) {
      return TControl::Window;
    }
  }
  return TControl::None;
}

void Tfzellaro::ConnectEvents() {
  using session::TControl;
  using session::TInputKind;
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(MP1, &QAction::triggered, this, [this] { CloseClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Checkbox1, &QCheckBox::toggled, this, [this] { Checkbox1Click(); });
  repeatTimer_.setParent(this);
  repeatTimer_.setObjectName(QStringLiteral("repeat"));
  repeatTimer_.setSingleShot(true);
  connect(&repeatTimer_, &QTimer::timeout, this,
          [this] { Send(session::MakeInput(TControl::RepeatTimer, TInputKind::Tick)); });
  SpinEdit1->TakesEdit = [this](const QString& text) {
    session::TInput edit = session::MakeInput(TControl::Selector, TInputKind::Edit);
    edit.Source = session::TEditSource::Control;
    edit.Text = text.toStdString();
    return !Send(edit).Handled;
  };
  Memo1->OnInsert = [this](const QString& text, bool dropped) -> std::optional<QString> {
    session::TInput edit = session::MakeInput(TControl::Rules, TInputKind::Edit);
    edit.Source = dropped ? session::TEditSource::Dropped : session::TEditSource::Pasted;
    edit.Text = text.toStdString();
    const session::TAnswer answer = Send(edit);
    return answer.Insert ? std::optional<QString>(ToQString(*answer.Insert)) : std::nullopt;
  };
  PBox->OnPaint = [this] { PBoxPaint(); };
  PBox->OnPress = [this](TCell cell) {
    session::TInput press = session::MakeInput(TControl::Board, TInputKind::CellPress);
    press.Cell = cell;
    Send(press);
  };
  PBox->OnFocusCell = [this](TCell cell) {
    session::TInput focus = session::MakeInput(TControl::Board, TInputKind::CellFocus);
    focus.Cell = cell;
    Send(focus);
  };
  inputFilter_ = std::make_unique<TInputFilter>(this);
  qApp->installEventFilter(inputFilter_.get());
}

void Tfzellaro::FormCreate() {
  window_ = std::make_unique<session::TWindow>(seed_);
  PBox->Session = &window_->Session();
}

// The controls outlive this object's own part (QWidget's destructor deletes them, and their
// focus moves meanwhile): nothing of theirs may call back into it.
void Tfzellaro::FormDestroy() {
  if (inputFilter_) {
    qApp->removeEventFilter(inputFilter_.get());
  }
  SpinEdit1->TakesEdit = nullptr;
  Memo1->OnInsert = nullptr;
  PBox->OnPaint = nullptr;
  PBox->OnPress = nullptr;
  PBox->OnFocusCell = nullptr;
  disconnect(Button2, nullptr, this, nullptr);
  disconnect(Button1, nullptr, this, nullptr);
  disconnect(Checkbox1, nullptr, this, nullptr);
  disconnect(MP1, nullptr, this, nullptr);
}

void Tfzellaro::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Send(session::MakeInput(session::TControl::Window, session::TInputKind::Shown));
}

void Tfzellaro::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Send(session::MakeInput(session::TControl::Window, session::TInputKind::Hidden));
}

void Tfzellaro::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    Send(session::MakeInput(session::TControl::Window,
                            isActiveWindow() ? session::TInputKind::Active : session::TInputKind::Inactive));
  }
  // Qt 6.4 draws its own frame under Wayland with a maximise button the window's flags do not
  // have; the window has one size, so a maximised state is taken back at once.
  if (event->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMaximized)) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
}

void Tfzellaro::Button2Click() {
  Send(session::MakeInput(session::TControl::NewGame, session::TInputKind::Activate));
}

void Tfzellaro::CloseClick() {
  close();
}

void Tfzellaro::Button1Click() {
  Send(session::MakeInput(session::TControl::Hint, session::TInputKind::Activate));
}

void Tfzellaro::Checkbox1Click() {
  Send(session::MakeInput(session::TControl::Highlight, session::TInputKind::Activate));
}

void Tfzellaro::PBoxPaint() {
  // The icon is not needed for the first board.
  if (!iconPending_) {
    iconPending_ = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(QPixmap(zellaro_xpm))); });
  }
  QPainter painter(PBox);
  QtPaintArea area(painter, PBox->width(), PBox->height());
  window_->Render(area);
}

session::TAnswer Tfzellaro::Send(const session::TInput& input) {
  if (!window_ || ending_) {
    return {};
  }
  session::TAnswer answer = window_->Handle(input);
  if (answerWatcher_) {
    answerWatcher_(input, answer);
  }
  Apply(answer, input.Kind == session::TInputKind::FocusIn);
  return answer;
}

void Tfzellaro::Apply(const session::TAnswer& answer, bool focusArriving) {
  // The field's new value is heard before the new board's announcement, as in the browsers.
  if (answer.SelectorText) {
    SpinEdit1->Show(*answer.SelectorText,
                    answer.Caret.value_or(static_cast<int>(answer.SelectorText->size())));
  }
  if (answer.Announce) {
    Announcer->Announce(ToQString(*answer.Announce));
  }
  if (answer.Checked) {
    // The window's own tick is no click of the box.
    const QSignalBlocker quiet(Checkbox1);
    Checkbox1->setChecked(*answer.Checked);
  }
  if (answer.Beep) {
    QApplication::beep();
  }
  if (answer.StopTimer) {
    repeatTimer_.stop();
  }
  if (answer.TimerMs) {
    repeatTimer_.start(*answer.TimerMs);
  }
  if (answer.Redraw) {
    PBox->repaint();
  }
  if (answer.Redraw || answer.FocusedCell) {
    // Qt tells of the board's own focus after its focus event; the cell's must come after that.
    if (focusArriving) {
      QTimer::singleShot(0, this, [this, answer] { UpdateAccessible(answer); });
    } else {
      UpdateAccessible(answer);
    }
  }
  if (answer.Focus) {
    if (QWidget* widget = WidgetOf(*answer.Focus); widget != nullptr && !widget->hasFocus()) {
      widget->setFocus(answer.SelectAll ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
  }
  // The box opens once the finished board is on screen, outside the paint handler.
  if (answer.AfterPaint) {
    QTimer::singleShot(0, this, [this] {
      Send(session::MakeInput(session::TControl::Window, session::TInputKind::Painted));
    });
  }
  if (answer.Congratulate) {
    ShowCongratulation();
  }
  if (answer.End) {
    ending_ = true;
    MP1->trigger();
  }
}

void Tfzellaro::UpdateAccessible(const session::TAnswer& answer) const {
  if (auto* board = dynamic_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(PBox));
      board != nullptr && QAccessible::isActive()) {
    board->Update(answer.Renamed, answer.FocusedCell);
  }
}

void Tfzellaro::ShowCongratulation() {
  QMessageBox box(this);
  box.setWindowTitle(ToQString(texts::Title));
  box.setIcon(QMessageBox::NoIcon);
  box.setText(ToQString(texts::Congratulation));
  QPushButton* ok = box.addButton(ToQString(texts::OkButton), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  // The desktop normally hands the focus back; without a window manager nobody would, and
  // Enter and Esc would stop working.
  activateWindow();
  Send(session::MakeInput(session::TControl::Congratulation, session::TInputKind::Closed));
}

}  // namespace zellaro::qt
