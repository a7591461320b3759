#include "qt/Controls.h"

#include <QAccessible>
#include <QDropEvent>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QValidator>
#include <algorithm>

#include "qt/surface/QtString.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"

namespace zellaro::qt {

namespace layout = session::layout;
namespace texts = session::texts;

// ---- Size selector ----

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(kMinBoardSize, kMaxBoardSize);
  setSingleStep(1);
  setValue(session::SizeSelectorStart);
  // The focus comes by the window's answers alone: no press or wheel brings it.
  setFocusPolicy(Qt::TabFocus);
  lineEdit()->setFocusPolicy(Qt::TabFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setFocusPolicy(Qt::TabFocus);
  lineEdit()->setAcceptDrops(false);
}

int TSpinEdit::BoardValue() const {
  return session::SizeFromText(cleanText().toStdString());
}

namespace {

// While the field shows the window's text, Qt tells assistive technology of the caret and the
// selection the new text moved; Orca reads a caret that moved out of a selection as the player's
// unselecting ("Text unselected"). Those two go unsaid; the value's change is told instead.
QAccessible::UpdateHandler passOn = nullptr;
const QObject* quietField = nullptr;

void QuietCaret(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  const QObject* from = event->object();
  if ((type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) && from != nullptr &&
      (from == quietField || from->parent() == quietField)) {
    return;
  }
  QAccessible::installUpdateHandler(passOn);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(QuietCaret);
}

}  // namespace

void TSpinEdit::Show(const std::string& text, int caret) {
  const QString shown = ToQString(text);
  quiet_ = true;
  const bool changed = lineEdit()->text() != shown;
  const bool told = QAccessible::isActive();
  if (told) {
    quietField = this;
    passOn = QAccessible::installUpdateHandler(QuietCaret);
  }
  if (changed) {
    // The spin box's own value, which assistive technology reads, follows a number shown.
    if (const int size = session::SizeFromText(text); QString::number(size) == shown) {
      setValue(size);
    }
    lineEdit()->setText(shown);
  }
  lineEdit()->setCursorPosition(caret);
  if (told) {
    QAccessible::installUpdateHandler(passOn);
    quietField = nullptr;
    // Orca then reads the new value once, and takes the caret where it is now.
    if (changed && hasFocus()) {
      QAccessibleValueChangeEvent event(this, value());
      QAccessible::updateAccessibility(&event);
    }
  }
  quiet_ = false;
}

session::TControl TSpinEdit::PartAt(QPoint point) const {
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  switch (style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, point, this)) {
    case QStyle::SC_SpinBoxUp: return session::TControl::SelectorUp;
    case QStyle::SC_SpinBoxDown: return session::TControl::SelectorDown;
    default: return rect().contains(point) ? session::TControl::Selector : session::TControl::None;
  }
}

// Steps come from the window only.
void TSpinEdit::stepBy(int /*steps*/) {}

// Both arrows look pressable at every size, as the other frontends' do: a step the window refuses
// does nothing.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

// By the time Qt asks, the field already shows the edit; the window's text is the one before.
QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  if (!quiet_ && TakesEdit && !TakesEdit(input)) {
    return QValidator::Invalid;
  }
  return QSpinBox::validate(input, pos);
}

// Qt puts its last number back as the field loses the focus; the field keeps what it showed.
void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  const QString shown = lineEdit()->text();
  const int caret = lineEdit()->cursorPosition();
  quiet_ = true;
  QSpinBox::focusOutEvent(event);
  if (lineEdit()->text() != shown) {
    lineEdit()->setText(shown);
  }
  lineEdit()->setCursorPosition(caret);
  quiet_ = false;
}

// ---- Rules text ----

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setFrameShape(QFrame::NoFrame);
  // Tab passes it by (the window's Tab does), and a press focuses it where the window says.
  setFocusPolicy(Qt::TabFocus);
  setTabChangesFocus(true);
  // As the field's has none, and the page's: whatever a menu offers, the keys do.
  setContextMenuPolicy(Qt::NoContextMenu);
  // Like the panel it sits on: no frame, no scroll bars; the wheel still scrolls.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(layout::Memo1TextMargin);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, QColor(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B));
  setPalette(palette);
  setPlainText(ToQString(texts::RulesText("\n")));
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) {
    return;
  }
  if (const std::optional<QString> text = OnInsert ? OnInsert(source->text(), dropping_) : std::nullopt) {
    insertPlainText(*text);
  } else {
    QPlainTextEdit::insertFromMimeData(source);
  }
}

// A drop inserts through insertFromMimeData too.
void TMemo::dropEvent(QDropEvent* event) {
  dropping_ = true;
  QPlainTextEdit::dropEvent(event);
  dropping_ = false;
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
  return new QAction(caption, parent);
}

bool TMainMenu::ShowsBar() const {
  return std::any_of(items_.begin(), items_.end(), [](const QAction* item) { return item->isVisible(); });
}

}  // namespace zellaro::qt
