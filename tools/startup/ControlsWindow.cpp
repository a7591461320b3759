// The game's window without the game: the same Qt controls with the same texts, font and places,
// and a paint area that shows only the left band of the board's navy frame. Measured like the
// game, its figures are what Qt costs for this window; the game's own part of its start is what
// it needs beyond them (the session, the first deal and drawing the board).
// Built with the tools (tools/startup/CMakeLists.txt).

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <cstdlib>
#include <string_view>

#include "model/GameState.h"
#include "qt/surface/QtString.h"
#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"

namespace {

namespace layout = zellaro::session::layout;
namespace texts = zellaro::session::texts;
using zellaro::qt::ToQString;

QRect Rect(const layout::TRect& r) {
  return {r.Left, r.Top, r.Width, r.Height};
}

class TFrameBand final : public QWidget {
 public:
  explicit TFrameBand(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(37, 24, 3, 525, QColor(0, 0, 128));
  }
};

class TControlsWindow final : public QWidget {
 public:
  TControlsWindow() {
    setWindowTitle(ToQString(texts::Title));
    QFont font(ToQString(layout::FontFace));
    font.setPixelSize(layout::FontPixelHeight);
    setFont(font);
    setFixedSize(layout::ClientWidth, layout::ClientHeight);

    auto* panel = new QWidget(this);
    panel->setGeometry(Rect(layout::Panel1));
    QPalette palette = panel->palette();
    const QColor grey(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B);
    palette.setColor(QPalette::Window, grey);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);

    auto* label = new QLabel(ToQString(texts::SizeLabel), panel);
    label->setGeometry(Rect(layout::Label1));
    auto* size = new QSpinBox(panel);
    size->setRange(zellaro::kMinBoardSize, zellaro::kMaxBoardSize);
    size->setValue(zellaro::session::SizeSelectorStart);
    size->setGeometry(Rect(layout::SpinEdit1));
    label->setBuddy(size);
    (new QPushButton(ToQString(texts::NewGameButton), panel))->setGeometry(Rect(layout::Button2));
    auto* rules = new QPlainTextEdit(panel);
    rules->setFrameShape(QFrame::NoFrame);
    rules->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rules->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rules->document()->setDocumentMargin(layout::Memo1TextMargin);
    QPalette rulesPalette = rules->palette();
    rulesPalette.setColor(QPalette::Base, grey);
    rules->setPalette(rulesPalette);
    rules->setPlainText(ToQString(texts::RulesText("\n")));
    rules->setGeometry(Rect(layout::Memo1));
    (new QPushButton(ToQString(texts::HintButton), panel))->setGeometry(Rect(layout::Button1));
    auto* highlight = new QCheckBox(ToQString(texts::HighlightBox), panel);
    highlight->setGeometry(Rect(layout::Checkbox1));
    (new TFrameBand(this))->setGeometry(Rect(layout::PBox));
    highlight->setFocus();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
    }
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  int status = 0;
  {
    TControlsWindow window;
    window.show();
    window.activateWindow();
    status = QApplication::exec();
  }
  // As the floor window: Qt 6.4's Wayland teardown can hang.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::_Exit(status);
  }
  return status;
}
