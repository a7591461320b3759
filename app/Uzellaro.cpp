#include "app/Uzellaro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/surface/QtPaintArea.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"

// Q_INIT_RESOURCE must be used outside any namespace. The window library is static, so the icon
// resource is registered explicitly instead of by a static initialiser the linker may drop.
static void InitZellaroResources() {
  Q_INIT_RESOURCE(zellaro);
}

namespace zellaro::app {

namespace {

namespace layout = session::layout;
namespace texts = session::texts;

const QColor kPanelGrey(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B);

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Rect(const layout::TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

bool IsEnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Holding a spin box arrow steps again after 400 ms, then every 100 ms.
class TRepeatStyle final : public QProxyStyle {
 public:
  explicit TRepeatStyle(QStyle* base) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_SpinBox_ClickAutoRepeatThreshold) {
      return layout::SpinRepeatDelayMs;
    }
    if (hint == SH_SpinBox_ClickAutoRepeatRate) {
      return layout::SpinRepeatIntervalMs;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style for all selectors, owned by the application: a widget does not own its style, and
// the selector may outlive any other owner during the window's teardown.
QStyle* RepeatStyle() {
  static QStyle* style = nullptr;
  if (style == nullptr) {
    style = new TRepeatStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
    QObject::connect(style, &QObject::destroyed, [] { style = nullptr; });
  }
  return style;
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
    const bool bare = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (bare && (IsEnterKey(key->key()) || key->key() == Qt::Key_Escape)) {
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
  setStyle(RepeatStyle());
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setAcceptDrops(false);
  // A middle click would paste the X selection into the field.
  lineEdit()->installEventFilter(this);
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

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  const bool pasteOrCut = event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
                          (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
  if (pasteOrCut) {
    QApplication::beep();
    return;
  }
  // A modified Enter would make the spin box re-read its text and report a change it never had.
  if (IsEnterKey(event->key())) {
    return;
  }
  // Printable characters are refused; Delete, Backspace and the arrows carry no printable text.
  if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    QApplication::beep();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

// Leaving the field would put the last valid number back; an emptied field stays empty, so a
// click on "Neues Spiel" reads it as the minimum just as Enter does.
void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  const bool wasEmpty = lineEdit()->text().isEmpty();
  QSpinBox::focusOutEvent(event);
  if (wasEmpty) {
    lineEdit()->clear();
  }
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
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
  document()->setDocumentMargin(2);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, kPanelGrey);
  setPalette(palette);
  setPlainText(Text(texts::RulesText("\n")));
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
  QString text = source->text();
  for (const QChar breakChar :
       {QChar('\r'), QChar('\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)}) {
    text.replace(breakChar, QLatin1Char(' '));
  }
  insertPlainText(text);
}

// ---- Paint area ----

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
  if (OnPaint) {
    OnPaint();
  }
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) {
    OnMouseDown(event->position().toPoint());
  }
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

// ---- Window ----

Tfzellaro::Tfzellaro(QWidget* parent, std::optional<std::uint64_t> seed)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      seed_(seed) {
  InitZellaroResources();
  setWindowTitle(Text(texts::Title));
  setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QFont font(Text(layout::FontFace));
  font.setPixelSize(layout::FontPixelHeight);
  setFont(font);

  CreateMenu();
  CreateControls();
  ConnectEvents();

  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (const QScreen* screen = this->screen(); screen != nullptr) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  }
  FormCreate();
}

Tfzellaro::~Tfzellaro() {
  FormDestroy();
}

void Tfzellaro::CreateMenu() {
  MM1 = menuBar();
  MP3 = MM1->addMenu(Text(texts::FileMenu));
  MP3->menuAction()->setVisible(false);
  MM1->setVisible(false);

  MP1 = MP3->addAction(Text(texts::EndItem));
  MP1->setShortcut(QKeySequence(Qt::Key_Escape));
  // A hidden QAction loses its shortcut, so "Return" is hidden only by the hidden menu it sits in.
  MP2 = MP3->addAction(Text(texts::ReturnItem));
  MP2->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Shortcuts of a hidden menu bar fire only for actions the window itself holds.
  addAction(MP1);
  addAction(MP2);

  keyFilter_ = std::make_unique<TShortcutKeyFilter>(this);
  qApp->installEventFilter(keyFilter_.get());
}

void Tfzellaro::CreateControls() {
  const QRect client(0, 0, layout::ClientWidth, layout::ClientHeight);
  Panel3 = MakePanel(this, Qt::white, client);
  Panel3->setFixedSize(client.size());
  setCentralWidget(Panel3);
  Panel2 = MakePanel(Panel3, Qt::white, client);
  Panel1 = MakePanel(Panel2, kPanelGrey, Rect(layout::Panel1));

  Label1 = new QLabel(Text(texts::SizeLabel), Panel1);
  Label1->setGeometry(Rect(layout::Label1));

  SpinEdit1 = new TSpinEdit(Panel1);
  SpinEdit1->setGeometry(Rect(layout::SpinEdit1));

  Button2 = new QPushButton(Text(texts::NewGameButton), Panel1);
  Button2->setGeometry(Rect(layout::Button2));

  Memo1 = new TMemo(Panel1);
  Memo1->setGeometry(Rect(layout::Memo1));

  Button1 = new QPushButton(Text(texts::HintButton), Panel1);
  Button1->setGeometry(Rect(layout::Button1));

  Checkbox1 = new QCheckBox(Text(texts::HighlightBox), Panel1);
  Checkbox1->setGeometry(Rect(layout::Checkbox1));
  Checkbox1->setChecked(false);

  PBox = new TPaintBox(Panel2);
  PBox->setGeometry(Rect(layout::PBox));

  setTabOrder(Checkbox1, Button2);
  setTabOrder(Button2, Button1);
  setTabOrder(Button1, SpinEdit1);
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
  PBox->OnMouseDown = [this](QPoint position) { PBoxMouseDown(position); };
}

void Tfzellaro::FormCreate() {
  session_ = std::make_unique<session::TSession>(seed_);
}

void Tfzellaro::FormShow() {
  Follow(session_->Shown(SpinEdit1->BoardValue()));
}

void Tfzellaro::FormActivate() {
  Follow(session_->Activate(SpinEdit1->BoardValue()));
}

void Tfzellaro::FormDestroy() {
  if (keyFilter_) {
    qApp->removeEventFilter(keyFilter_.get());
  }
}

void Tfzellaro::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void Tfzellaro::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
  // Qt 6.4 draws its own frame under Wayland with a maximise button the window's flags do not
  // have; the window has one size, so a maximised state is taken back at once.
  if (event->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMaximized)) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
}

void Tfzellaro::Button2Click() {
  Follow(session_->NewGame(SpinEdit1->BoardValue()));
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

void Tfzellaro::PBoxMouseDown(QPoint position) {
  Follow(session_->Click(position.x(), position.y(), PBox->width(), PBox->height()));
}

void Tfzellaro::PBoxPaint() {
  QPainter painter(PBox);
  QtPaintArea area(painter, PBox->width(), PBox->height());
  session_->Render(area);
}

void Tfzellaro::Follow(session::TAfter after) {
  if (after == session::TAfter::Nothing) {
    return;
  }
  PBox->repaint();
  // The box opens once the finished board is on screen, outside the paint handler.
  if (after == session::TAfter::RedrawAndCongratulate) {
    QTimer::singleShot(0, this, [this] { ShowCongratulation(); });
  }
}

void Tfzellaro::ShowCongratulation() {
  QMessageBox box(this);
  box.setWindowTitle(Text(texts::Title));
  box.setIcon(QMessageBox::NoIcon);
  box.setText(Text(texts::Congratulation));
  QPushButton* ok = box.addButton(Text(texts::OkButton), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  session_->CongratulationClosed();
  // The desktop normally hands the focus back; without a window manager nobody would, and
  // Enter and Esc would stop working.
  activateWindow();
}

}  // namespace zellaro::app
