#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/Uzellaro.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZELLARO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELLARO_LEAK_CHECK 1
#endif
#endif
#ifdef ZELLARO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt 6.4's Wayland client can hang for good while it disconnects: of its two event threads, the
// one stopped first can end while it is prepared to read, so the other waits in
// wl_display_read_events for that read forever and the main thread waits for it in
// ~QWaylandDisplay (about 1 exit in 60 here); now and then libwayland also asserts. No order of
// closing the window and leaving the event loop avoids that, as it lies in Qt's own teardown.
// The game's objects are gone by then, so the process ends without Qt's teardown; the
// compositor releases the connection when the socket closes.
[[noreturn]] void EndWithoutQtTeardown(int status) {
#ifdef ZELLARO_LEAK_CHECK
  // The exit-time leak check would not run.
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zellaro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zellaro"));
  // The Wayland app id: shells find the icon and name through zellaro.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("zellaro"));

  int status = 0;
  {
    zellaro::app::Tfzellaro fzellaro;
    fzellaro.show();
    // Without a window manager nothing else gives the window the keyboard.
    fzellaro.activateWindow();
    status = QApplication::exec();
  }
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    EndWithoutQtTeardown(status);
  }
  return status;
}
