#include "qt/ProcessEnd.h"

#include <QGuiApplication>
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

// Qt 6.4's Wayland client can hang for good while it disconnects (about 1 exit in 60 here): the
// main thread waits in ~QWaylandDisplay for an event thread, which waits in
// wl_display_read_events for a read that Qt's other event thread prepared and, gone already,
// never finishes. Now and then libwayland also asserts or crashes there.
// No order of closing the window and leaving the event loop avoids that, as it lies in Qt's own
// teardown. The caller's objects are gone by then, so the process ends without Qt's teardown;
// the compositor releases the connection when the socket closes.
int EndApplication(int status) {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    return status;
  }
#ifdef ZELLARO_LEAK_CHECK
  // The leak check at exit would not run.
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace zellaro::qt
