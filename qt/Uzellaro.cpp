#include "qt/Uzellaro.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "assets/icon/zellaro.xpm"
#include "qt/BoardAccessible.h"
#include "qt/surface/QtPaintArea.h"
#include "qt/surface/QtString.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"

namespace zellaro::qt {

namespace {

namespace layout = session::layout;
namespace texts = session::texts;

const QColor kPanelGrey(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B);

QRect Rect(const layout::TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

bool IsEnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Qt's modifiers as the session reads them; the keypad's flag is no modifier.
session::TModifiers Held(Qt::KeyboardModifiers modifiers) {
  return {.Shift = modifiers.testFlag(Qt::ShiftModifier),
          .Ctrl = modifiers.testFlag(Qt::ControlModifier),
          .Alt = modifiers.testFlag(Qt::AltModifier),
          .Meta = modifiers.testFlag(Qt::MetaModifier)};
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

// Bare Enter and Esc belong to the window's menu shortcuts wherever the focus is. Claiming the
// ShortcutOverride before the focused control does lets the shortcut map handle them; keys with
// Shift, Ctrl or Alt are left to the control.
class TShortcutKeyFilter final : public QObject {
 public:
  explicit TShortcutKeyFilter(QWidget* window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (session::IsBare(Held(key->modifiers())) && (IsEnterKey(key->key()) || key->key() == Qt::Key_Escape)) {
      key->ignore();
      return true;
    }
    return false;
  }

 private:
  QWidget* window_;
};

// ---- Size selector ----

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(kMinBoardSize, kMaxBoardSize);
  setSingleStep(1);
  setValue(session::SizeSelectorStart);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setAcceptDrops(false);
  // A middle click would paste the X selection into the field.
  lineEdit()->installEventFilter(this);
  repeatTimer_.setParent(this);
  repeatTimer_.setObjectName(QStringLiteral("repeat"));
  repeatTimer_.setSingleShot(true);
  connect(&repeatTimer_, &QTimer::timeout, this, [this] { RepeatTick(); });
}

std::string TSpinEdit::ShownText() const {
  return cleanText().toStdString();
}

int TSpinEdit::BoardValue() const {
  return session::SizeFromText(ShownText());
}

// Qt would step from the last number shown, or not at all, while the field is empty; the game
// reads an emptied field as the minimum, so a step starts from there, and the number it puts
// back is a change the window must hear about even when it equals the last one.
void TSpinEdit::stepBy(int steps) {
  // While an arrow is held, only the game's repeat steps; Qt's own would repeat at its own rate.
  if (heldArrow_ != QStyle::SC_None && !repeating_) {
    return;
  }
  const std::optional<int> target = session::StepSize(ShownText(), steps * singleStep());
  if (!target) {
    return;
  }
  const bool sameAsBefore = *target == value();
  setValue(*target);
  lineEdit()->setText(textFromValue(*target));
  if (sameAsBefore) {
    emit valueChanged(*target);
  }
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (session::StepSize(ShownText(), 1)) {
    enabled |= StepUpEnabled;
  }
  if (session::StepSize(ShownText(), -1)) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

// Whatever way text came in, the field takes only deletions; see the key and input method
// handlers for the beep.
QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  const QString shown = lineEdit()->text();
  if (input != shown && !session::SelectorTakesEdit(shown.toStdString(), input.toStdString())) {
    return QValidator::Invalid;
  }
  return QSpinBox::validate(input, pos);
}

namespace {

void Refused(session::TTextSource source) {
  if (session::RefusalBeeps(source)) {
    QApplication::beep();
  }
}

}  // namespace

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const bool paste = event->matches(QKeySequence::Paste) ||
                     (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
  const bool cut = event->matches(QKeySequence::Cut) ||
                   (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ShiftModifier);
  if (paste || cut) {
    Refused(paste ? session::TTextSource::Pasted : session::TTextSource::Cut);
    return;
  }
  // A modified Enter would make the spin box re-read its text and report a change it never had.
  if (IsEnterKey(event->key())) {
    return;
  }
  std::optional<session::TSelectorInput> input;
  switch (event->key()) {
    case Qt::Key_Up: input = session::TSelectorInput::Up; break;
    case Qt::Key_Down: input = session::TSelectorInput::Down; break;
    case Qt::Key_PageUp: input = session::TSelectorInput::PageUp; break;
    case Qt::Key_PageDown: input = session::TSelectorInput::PageDown; break;
    default: break;
  }
  if (input) {
    if (const int steps = session::SelectorSteps(*input, Held(event->modifiers())); steps != 0) {
      stepBy(steps);
    }
    return;
  }
  // Printable characters are refused; Delete, Backspace and the arrows carry no printable text.
  if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    Refused(session::TTextSource::Typed);
    return;
  }
  QSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
  const int steps = session::SelectorSteps(event->angleDelta().y() > 0 ? session::TSelectorInput::WheelUp
                                                                       : session::TSelectorInput::WheelDown);
  if (steps != 0) {
    stepBy(steps);
  }
  event->accept();
}

QStyle::SubControl TSpinEdit::ArrowAt(QPoint point) const {
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QStyle::SubControl hit = style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, point, this);
  return hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown ? hit : QStyle::SC_None;
}

// Qt draws the pressed arrow; the step and its repeat follow the game's rule.
void TSpinEdit::mousePressEvent(QMouseEvent* event) {
  const QStyle::SubControl arrow =
      event->button() == Qt::LeftButton ? ArrowAt(event->position().toPoint()) : QStyle::SC_None;
  heldArrow_ = arrow;
  QSpinBox::mousePressEvent(event);
  if (arrow != QStyle::SC_None) {
    Follow(repeat_.Press(arrow == QStyle::SC_SpinBoxUp ? 1 : -1));
  }
}

// While an arrow is held Qt hears nothing of the pointer, which would stop it for good.
void TSpinEdit::mouseMoveEvent(QMouseEvent* event) {
  if (repeat_.Held()) {
    repeat_.PointerOver(ArrowAt(event->position().toPoint()) == heldArrow_);
    event->accept();
    return;
  }
  QSpinBox::mouseMoveEvent(event);
}

void TSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    LetGoOfArrow();
  }
  QSpinBox::mouseReleaseEvent(event);
}

void TSpinEdit::hideEvent(QHideEvent* event) {
  LetGoOfArrow();
  QSpinBox::hideEvent(event);
}

void TSpinEdit::LetGoOfArrow() {
  repeat_.End();
  repeatTimer_.stop();
  heldArrow_ = QStyle::SC_None;
}

void TSpinEdit::RepeatTick() {
  Follow(repeat_.Tick());
}

void TSpinEdit::Follow(session::TSpinRepeat::TTick tick) {
  if (tick.Steps != 0) {
    repeating_ = true;
    stepBy(tick.Steps);
    repeating_ = false;
  }
  if (tick.NextMs) {
    repeatTimer_.start(*tick.NextMs);
  }
}

// Leaving the field would put the last valid number back; an emptied field stays empty, so a
// click on "Neues Spiel" reads it as the minimum just as Enter does.
void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  LetGoOfArrow();
  const bool wasEmpty = lineEdit()->text().isEmpty();
  QSpinBox::focusOutEvent(event);
  if (wasEmpty) {
    lineEdit()->clear();
  }
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  // An input method's text is refused like typed text, and its composition is never shown.
  if (watched == lineEdit() && event->type() == QEvent::InputMethod) {
    const auto* input = static_cast<QInputMethodEvent*>(event);
    if (!input->commitString().isEmpty()) {
      Refused(session::TTextSource::Composed);
    }
    return !input->commitString().isEmpty() || !input->preeditString().isEmpty();
  }
  if (watched == lineEdit() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick)) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
      return true;
    }
  }
  return QSpinBox::eventFilter(watched, event);
}

// ---- Rules text ----

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);
  setTabChangesFocus(true);
  // Like the panel it sits on: no frame, no scroll bars; the wheel still scrolls.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(layout::Memo1TextMargin);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, kPanelGrey);
  setPalette(palette);
  setPlainText(ToQString(texts::RulesText("\n")));
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key())) {
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) {
    return;
  }
  insertPlainText(ToQString(texts::OnOneLine(source->text().toStdString())));
}

// ---- Paint area ----

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::TabFocus);
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
  if (OnPaint) {
    OnPaint();
  }
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) {
    OnMouseDown(event->position());
  }
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void TPaintBox::keyPressEvent(QKeyEvent* event) {
  std::optional<session::TBoardKey> key;
  if (session::IsBare(Held(event->modifiers()))) {
    switch (event->key()) {
      case Qt::Key_Left: key = session::TBoardKey::Left; break;
      case Qt::Key_Right: key = session::TBoardKey::Right; break;
      case Qt::Key_Up: key = session::TBoardKey::Up; break;
      case Qt::Key_Down: key = session::TBoardKey::Down; break;
      case Qt::Key_Space: key = session::TBoardKey::Press; break;
      default: break;
    }
  }
  if (key && OnKey) {
    OnKey(*key);
    return;
  }
  // Typed text goes to the reading keys and on as before, so nothing else changes for it.
  if (session::IsTyped(Held(event->modifiers())) && !event->text().isEmpty() && OnLetter) {
    OnLetter(event->text());
  }
  QWidget::keyPressEvent(event);
}

void TPaintBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (OnFocus) {
    OnFocus(true);
  }
}

void TPaintBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (OnFocus) {
    OnFocus(false);
  }
}

// ---- Announcements ----

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

// Orca reads a notification out when it starts showing; hiding it first makes every text a new
// appearance.
void TAnnouncer::Announce(const QString& text) {
  hide();
  setAccessibleName(text);
  show();
}

// ---- Main menu ----

QAction* TMainMenu::AddItem(const QString& caption) {
  auto* item = new QAction(caption, window_);
  items_.push_back(item);
  return item;
}

QAction* TMainMenu::AddItem(QAction* parent, const QString& caption) {
  auto* item = new QAction(caption, parent);
  // Shortcuts fire only for actions a shown widget holds.
  window_->addAction(item);
  return item;
}

bool TMainMenu::ShowsBar() const {
  return std::any_of(items_.begin(), items_.end(), [](const QAction* item) { return item->isVisible(); });
}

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

  MP1 = MM1->AddItem(MP3, ToQString(texts::EndItem));
  MP1->setShortcut(QKeySequence(Qt::Key_Escape));
  // A hidden QAction loses its shortcut, so "Return" is hidden only by the hidden menu it sits in.
  MP2 = MM1->AddItem(MP3, ToQString(texts::ReturnItem));
  MP2->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

  keyFilter_ = std::make_unique<TShortcutKeyFilter>(this);
  qApp->installEventFilter(keyFilter_.get());
}

void Tfzellaro::CreateControls() {
  const QRect client(0, 0, layout::ClientWidth, layout::ClientHeight);
  Panel3 = MakePanel(this, Qt::white, client);
  Panel2 = MakePanel(Panel3, Qt::white, client);
  Panel1 = MakePanel(Panel2, kPanelGrey, Rect(layout::Panel1));

  Label1 = new QLabel(ToQString(texts::SizeLabel), Panel1);
  Label1->setGeometry(Rect(layout::Label1));

  SpinEdit1 = new TSpinEdit(Panel1);
  SpinEdit1->setGeometry(Rect(layout::SpinEdit1));
  // Names the field for assistive technology.
  Label1->setBuddy(SpinEdit1);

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
  Announcer = new TAnnouncer(Panel2);

  setTabOrder(Checkbox1, Button2);
  setTabOrder(Button2, Button1);
  setTabOrder(Button1, SpinEdit1);
  setTabOrder(SpinEdit1, PBox);
  Checkbox1->setFocus();
}

void Tfzellaro::ConnectEvents() {
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { Button2Click(); });
  connect(MP2, &QAction::triggered, this, [this] { Button2Click(); });
  connect(MP1, &QAction::triggered, this, [this] { CloseClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Checkbox1, &QCheckBox::toggled, this, [this] { Checkbox1Click(); });
  PBox->OnPaint = [this] { PBoxPaint(); };
  PBox->OnMouseDown = [this](QPointF position) { PBoxMouseDown(position); };
  PBox->OnKey = [this](session::TBoardKey key) { PBoxKey(key); };
  PBox->OnFocus = [this](bool focused) { PBoxFocus(focused); };
  PBox->OnPress = [this](TCell cell) { PBoxPress(cell); };
  PBox->OnLetter = [this](const QString& text) { Follow(session_->BoardLetter(text.toStdString())); };
  PBox->OnFocusCell = [this](TCell cell) { PBoxFocusCell(cell); };
}

void Tfzellaro::FormCreate() {
  session_ = std::make_unique<session::TSession>(seed_);
  PBox->Session = session_.get();
}

void Tfzellaro::FormShow() {
  Follow(session_->Shown(SpinEdit1->ShownText()));
}

void Tfzellaro::FormActivate() {
  Follow(session_->Activate(SpinEdit1->ShownText()));
}

void Tfzellaro::FormDestroy() {
  if (keyFilter_) {
    qApp->removeEventFilter(keyFilter_.get());
  }
}

void Tfzellaro::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void Tfzellaro::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      FormActivate();
    } else {
      SpinEdit1->LetGoOfArrow();
    }
  }
  // Qt 6.4 draws its own frame under Wayland with a maximise button the window's flags do not
  // have; the window has one size, so a maximised state is taken back at once.
  if (event->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMaximized)) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
}

void Tfzellaro::Button2Click() {
  Follow(session_->NewGameFromSelector(SpinEdit1->ShownText()));
}

void Tfzellaro::CloseClick() {
  close();
}

void Tfzellaro::Button1Click() {
  Follow(session_->Hint());
}

void Tfzellaro::Checkbox1Click() {
  Follow(session_->SetHighlight(Checkbox1->isChecked()));
}

void Tfzellaro::PBoxMouseDown(QPointF position) {
  Follow(session_->Click(position.x(), position.y(), PBox->width(), PBox->height()));
}

void Tfzellaro::PBoxKey(session::TBoardKey key) {
  Follow(session_->BoardKey(key), key != session::TBoardKey::Press);
}

// Qt tells of the board's own focus after this returns; the cell's focus must come after it, or
// the board would stay the focused object.
void Tfzellaro::PBoxFocus(bool focused) {
  Follow(session_->SetBoardFocus(focused));
  if (focused) {
    QTimer::singleShot(0, this, [this] { UpdateAccessible(true); });
  }
}

void Tfzellaro::PBoxPress(TCell cell) {
  Follow(session_->PressCell(cell));
}

void Tfzellaro::PBoxFocusCell(TCell cell) {
  PBox->setFocus(Qt::OtherFocusReason);
  Follow(session_->FocusCell(cell), true);
}

void Tfzellaro::UpdateAccessible(bool focusCursor) const {
  if (!QAccessible::isActive()) {
    return;
  }
  if (auto* board = dynamic_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(PBox));
      board != nullptr) {
    board->Update(focusCursor);
  }
}

void Tfzellaro::PBoxPaint() {
  // The icon is not needed for the first board.
  if (!iconPending_) {
    iconPending_ = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(QPixmap(zellaro_xpm))); });
  }
  QPainter painter(PBox);
  QtPaintArea area(painter, PBox->width(), PBox->height());
  session_->Render(area);
}

void Tfzellaro::Follow(session::TAfter after, bool focusCursor) {
  if (const std::optional<std::string> text = session_->TakeAnnouncement()) {
    Announcer->Announce(ToQString(*text));
  }
  if (after == session::TAfter::Nothing) {
    return;
  }
  PBox->repaint();
  UpdateAccessible(focusCursor);
  // The box opens once the finished board is on screen, outside the paint handler.
  if (after == session::TAfter::RedrawAndCongratulate) {
    QTimer::singleShot(0, this, [this] { ShowCongratulation(); });
  }
}

void Tfzellaro::ShowCongratulation() {
  if (!session_->CongratulationDue()) {
    return;
  }
  QMessageBox box(this);
  box.setWindowTitle(ToQString(texts::Title));
  box.setIcon(QMessageBox::NoIcon);
  box.setText(ToQString(texts::Congratulation));
  QPushButton* ok = box.addButton(ToQString(texts::OkButton), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  session_->CongratulationClosed();
  // The desktop normally hands the focus back; without a window manager nobody would, and
  // Enter and Esc would stop working.
  activateWindow();
}

}  // namespace zellaro::qt
