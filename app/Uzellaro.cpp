#include "app/Uzellaro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/surface/QtPaintArea.h"
#include "model/Actions.h"
#include "model/Completion.h"
#include "model/NewGame.h"

// Q_INIT_RESOURCE must be used outside any namespace. The window library is static, so the icon
// resource is registered explicitly instead of by a static initialiser the linker may drop.
static void InitZellaroResources() {
  Q_INIT_RESOURCE(zellaro);
}

namespace zellaro::app {

namespace {

constexpr int kClientWidth = 791;
constexpr int kClientHeight = 583;
constexpr int kPanelWidth = 193;
const QColor kPanelGrey(240, 240, 240);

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
      return 400;
    }
    if (hint == SH_SpinBox_ClickAutoRepeatRate) {
      return 100;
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

QStringList RulesLines() {
  return {QStringLiteral("In das Spielfeld sind "),
          QStringLiteral("Zahlen von 1 bis n je Zeile "),
          QStringLiteral("und Spalte genau einmal "),
          QStringLiteral("einzutragen."),
          QString(),
          QStringLiteral("In jedem Block stehen "),
          QStringLiteral("Rechenergebnisse, die "),
          QStringLiteral("sich aus den Zahlen und "),
          QStringLiteral("der angegebenen "),
          QStringLiteral("Rechenart (Addition, "),
          QStringLiteral("Subtraktion, Multiplikation "),
          QStringLiteral("oder Division) ergeben "),
          QStringLiteral("müssen."),
          QString(),
          QStringLiteral("Zahlen werden "),
          QStringLiteral("eingetragen, in dem so "),
          QStringLiteral("lange auf das weiße Feld "),
          QStringLiteral("geklickt wird, bis die "),
          QStringLiteral("gewünschte Ziffer "),
          QStringLiteral("erscheint.")};
}

// ---- Size selector ----

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(kMinBoardSize, kMaxBoardSize);
  setSingleStep(1);
  setValue(6);
  setStyle(RepeatStyle());
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setAcceptDrops(false);
  // A middle click would paste the X selection into the field.
  lineEdit()->installEventFilter(this);
}

int TSpinEdit::BoardValue() const {
  bool isNumber = false;
  const int shown = cleanText().toInt(&isNumber);
  if (!isNumber || shown < minimum() || shown > maximum()) {
    return minimum();
  }
  return shown;
}

bool TSpinEdit::ShowsNumber() const {
  bool isNumber = false;
  static_cast<void>(cleanText().toInt(&isNumber));
  return isNumber;
}

// Qt would step from the last number shown, or not at all, while the field is empty; the game
// reads an emptied field as the minimum, so a step starts from there, and the number it puts
// back is a change the window must hear about even when it equals the last one.
void TSpinEdit::stepBy(int steps) {
  if (ShowsNumber()) {
    QSpinBox::stepBy(steps);
    return;
  }
  const int target = std::clamp(minimum() + steps * singleStep(), minimum(), maximum());
  const bool sameAsBefore = target == value();
  setValue(target);
  lineEdit()->setText(textFromValue(target));
  if (sameAsBefore) {
    emit valueChanged(target);
  }
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  if (!ShowsNumber()) {
    return StepUpEnabled | StepDownEnabled;
  }
  return QSpinBox::stepEnabled();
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
  setPlainText(RulesLines().join(QLatin1Char('\n')));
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
  setWindowTitle(QStringLiteral("Zellaro"));
  setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(12);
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
  MP3 = MM1->addMenu(QStringLiteral("Datei"));
  MP3->menuAction()->setVisible(false);
  MM1->setVisible(false);

  MP1 = MP3->addAction(QStringLiteral("Ende"));
  MP1->setShortcut(QKeySequence(Qt::Key_Escape));
  // A hidden QAction loses its shortcut, so "Return" is hidden only by the hidden menu it sits in.
  MP2 = MP3->addAction(QStringLiteral("Return"));
  MP2->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Shortcuts of a hidden menu bar fire only for actions the window itself holds.
  addAction(MP1);
  addAction(MP2);

  keyFilter_ = std::make_unique<TShortcutKeyFilter>(this);
  qApp->installEventFilter(keyFilter_.get());
}

void Tfzellaro::CreateControls() {
  Panel3 = MakePanel(this, Qt::white, QRect(0, 0, kClientWidth, kClientHeight));
  Panel3->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(Panel3);
  Panel2 = MakePanel(Panel3, Qt::white, QRect(0, 0, kClientWidth, kClientHeight));
  Panel1 = MakePanel(Panel2, kPanelGrey, QRect(0, 0, kPanelWidth, kClientHeight));

  Label1 = new QLabel(QStringLiteral("Spielfeld"), Panel1);
  Label1->setGeometry(32, 36, 53, 14);

  SpinEdit1 = new TSpinEdit(Panel1);
  SpinEdit1->setGeometry(104, 32, 49, 23);

  Button2 = new QPushButton(QStringLiteral("Neues Spiel"), Panel1);
  Button2->setGeometry(40, 68, 113, 25);

  Memo1 = new TMemo(Panel1);
  Memo1->setGeometry(8, 128, 177, 305);

  Button1 = new QPushButton(QStringLiteral("Hilfe geben"), Panel1);
  Button1->setGeometry(40, 436, 113, 25);

  Checkbox1 = new QCheckBox(QStringLiteral("korrekte Einträge"), Panel1);
  Checkbox1->setGeometry(32, 472, 137, 17);
  Checkbox1->setChecked(false);

  PBox = new TPaintBox(Panel2);
  PBox->setGeometry(kPanelWidth, 0, kClientWidth - kPanelWidth, kClientHeight);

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
  connect(Checkbox1, &QCheckBox::toggled, this, [this] { PaintForPlayer(); });
  PBox->OnPaint = [this] { PBoxPaint(); };
  PBox->OnMouseDown = [this](QPoint position) { PBoxMouseDown(position); };
}

void Tfzellaro::FormCreate() {
  random_ = std::make_unique<EngineRandom>(seed_.value_or(ClockSeed()));
  LayoutLines = std::make_unique<TLayoutLines>(LoadCatalogue());
  Generating = false;
}

void Tfzellaro::FormActivate() {
  if (activated_) {
    return;
  }
  activated_ = true;
  Button2Click();
}

void Tfzellaro::FormDestroy() {
  if (keyFilter_) {
    qApp->removeEventFilter(keyFilter_.get());
  }
  LayoutLines.reset();
}

void Tfzellaro::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
}

void Tfzellaro::Button2Click() {
  const TNewGameServices services{[this] { return SpinEdit1->BoardValue(); }, [this] { PaintForPlayer(); }};
  NewGame(game_, *LayoutLines, Generating, *random_, services);
}

void Tfzellaro::CloseClick() {
  close();
}

void Tfzellaro::Button1Click() {
  GiveHint(game_, *random_);
  PaintForPlayer();
}

void Tfzellaro::PBoxMouseDown(QPoint position) {
  if (game_.BoardSize >= kMinBoardSize) {
    const auto cell =
        view::HitTest(geometry_, game_.BoardSize, position.x(), position.y(), PBox->width(), PBox->height());
    if (cell) {
      CycleCell(game_, cell->X, cell->Y);
    }
  }
  PaintForPlayer();
}

void Tfzellaro::PaintForPlayer() {
  playerPaint_ = true;
  PBox->repaint();
}

void Tfzellaro::PBoxPaint() {
  QPainter painter(PBox);
  // Until the first game there is no board, only the white area.
  if (game_.BoardSize < kMinBoardSize) {
    painter.fillRect(PBox->rect(), Qt::white);
    return;
  }
  {
    QtPaintArea area(painter, PBox->width(), PBox->height(), PBox->devicePixelRatioF());
    view::RenderBoard(geometry_, game_, area, Checkbox1->isChecked());
  }
  ++drawCount_;
  const bool byPlayer = playerPaint_;
  playerPaint_ = false;
  // The box opens after the paint has finished, and only for a drawing the player caused: a
  // repaint the system asks for (such as the one after the box closes) never brings it back.
  if (byPlayer && !congratulationPending_ && !congratulationOpen_ && IsSolved(game_)) {
    congratulationPending_ = true;
    QTimer::singleShot(0, this, [this] { ShowCongratulation(); });
  }
}

void Tfzellaro::ShowCongratulation() {
  congratulationPending_ = false;
  congratulationOpen_ = true;
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("Zellaro"));
  box.setIcon(QMessageBox::NoIcon);
  box.setText(
      QString::fromUtf8(CongratulationText.data(), static_cast<qsizetype>(CongratulationText.size())));
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  congratulationOpen_ = false;
  // The desktop normally hands the focus back; without a window manager nobody would, and
  // Enter and Esc would stop working.
  activateWindow();
}

}  // namespace zellaro::app
