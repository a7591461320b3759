#include "qt/ProcessEnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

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

namespace zellaro::qt {

namespace {

bool OnWayland() {
  return QGuiApplication::platformName() == QLatin1String("wayland");
}

[[noreturn]] void EndNow(int status) {
#ifdef ZELLARO_LEAK_CHECK
  // The leak check at exit would not run.
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(status);
}

// Qt 6.4's Wayland client is not safe to take down:
// - Hiding a window destroys its surface and the frame callback with it, while Qt's event
//   thread may be dispatching that callback's "done"; libwayland then aborts in
//   wl_proxy_unref (about 1 exit in 600 here, when Esc follows a repaint).
// - Disconnecting can hang for good (about 1 exit in 60): the main thread waits in
//   ~QWaylandDisplay for an event thread that waits for a read the other event thread prepared
//   and, gone already, never finishes.
// No order of closing the window and leaving the event loop avoids either, as both lie in Qt's
// own code. The window never refuses a close and nothing is saved, so the process ends there;
// the compositor releases the connection when the socket closes.
class TEndOnClose final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      EndNow(0);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void EndWithWindow(QWidget& window) {
  if (OnWayland()) {
    window.installEventFilter(new TEndOnClose(&window));
  }
}

int EndApplication(int status) {
  if (!OnWayland()) {
    return status;
  }
  EndNow(status);
}

}  // namespace zellaro::qt
