// The smallest Qt Widgets program that the start-up probe can measure like the game: a window
// titled "Zellaro" of the game's client size that shows one line of text (any window with text
// loads the fonts), paints the left band of the game's navy board frame and closes on Esc.
// Its figures are what Qt itself costs.
// Built with the tools (tools/startup/CMakeLists.txt).

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

class TFloorWindow final : public QWidget {
 public:
  TFloorWindow() {
    setWindowTitle(QStringLiteral("Zellaro"));
    setFixedSize(791, 583);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(229, 24, 3, 525, QColor(0, 0, 128));
    painter.drawText(20, 40, QStringLiteral("Zellaro"));
  }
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
    TFloorWindow window;
    window.show();
    window.activateWindow();
    status = QApplication::exec();
  }
  // Qt 6.4's Wayland teardown can hang; the game ends the same way (qt/ProcessEnd.cpp).
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::_Exit(status);
  }
  return status;
}
