#include <QApplication>

#include "qt/ProcessEnd.h"
#include "qt/Uzellaro.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zellaro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zellaro"));
  // The Wayland app id: shells find the icon and name through zellaro.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("zellaro"));

  int status = 0;
  {
    zellaro::qt::Tfzellaro fzellaro;
    zellaro::qt::EndWithWindow(fzellaro);
    fzellaro.show();
    // Without a window manager nothing else gives the window the keyboard.
    fzellaro.activateWindow();
    status = QApplication::exec();
  }
  return zellaro::qt::EndApplication(status);
}
