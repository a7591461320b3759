#include <QApplication>

#include "app/Uzellaro.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zellaro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zellaro"));

  zellaro::app::Tfzellaro fzellaro;
  fzellaro.show();
  // Without a window manager nothing else makes the window active, and activation starts the
  // first game.
  fzellaro.activateWindow();
  return QApplication::exec();
}
