// Starts the game and measures, on the X server in DISPLAY, how long it takes until its window is
// mapped and until the board's navy frame shows at a known pixel; then reads the peak resident
// memory, sends Esc and reports the exit status.
// With --compositor the program is a Wayland client of a compositor whose output is the X
// server's screen (weston's x11 backend): the window counts as mapped once its first picture is
// on that screen, and as painted once the board's navy shows there.
// Usage: startup_probe [--compositor] PROGRAM
// Prints: mapped_ms painted_ms vmhwm_kb exit_status

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// PBox (37, 24) of a 6 x 6 board, in window coordinates.
constexpr int kFrameX = 193 + 37;
constexpr int kFrameY = 24;
constexpr unsigned long kNavy = 0x000080;

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

Window FindWindow(Display* display, const char* title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      XWindowAttributes attributes;
      if (std::strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && attributes.width == 791) {
        found = children[i];
      }
      XFree(name);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

bool FramePainted(Display* display, Window window) {
  XImage* image = XGetImage(display, window, kFrameX, kFrameY, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel == kNavy;
}

long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

// Rows of the compositor's output that any window of the game's size crosses twice, clear of the
// pointer parked in the top left corner; the board's frame is taller than their spacing.
constexpr int kFirstRow = 64;
constexpr int kRowSpacing = 256;
constexpr unsigned long kBackground = 0x404040;

// What the sampled rows show: anything but background (a window), and the board's navy.
struct TScreenSample {
  bool Window = false;
  bool Navy = false;
};

TScreenSample SampleScreen(Display* display) {
  TScreenSample sample;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) {
    return sample;
  }
  for (int y = kFirstRow; y < attributes.height; y += kRowSpacing) {
    XImage* row =
        XGetImage(display, root, 0, y, static_cast<unsigned int>(attributes.width), 1, AllPlanes, ZPixmap);
    if (row == nullptr) {
      continue;
    }
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(row, x, 0) & 0xffffff;
      sample.Window = sample.Window || pixel != kBackground;
      sample.Navy = sample.Navy || pixel == kNavy;
    }
    XDestroyImage(row);
  }
  return sample;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool compositor = argc == 3 && std::strcmp(argv[1], "--compositor") == 0;
  if (argc != 2 && !compositor) {
    std::fprintf(stderr, "usage: startup_probe [--compositor] PROGRAM\n");
    return 2;
  }
  const char* program = argv[argc - 1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // Qt's start-up notes on stderr would only clutter the figures.
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr); quiet == nullptr) {
      _exit(126);
    }
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }

  double mappedMs = -1;
  double paintedMs = -1;
  Window window = 0;
  while (MsSince(start) < 10000 && paintedMs < 0) {
    if (compositor) {
      const TScreenSample sample = SampleScreen(display);
      if (mappedMs < 0 && sample.Window) {
        mappedMs = MsSince(start);
      }
      if (sample.Navy) {
        paintedMs = MsSince(start);
      }
    } else if (window == 0) {
      window = FindWindow(display, "Zellaro");
      if (window != 0) {
        mappedMs = MsSince(start);
      }
    }
    if (window != 0 && FramePainted(display, window)) {
      paintedMs = MsSince(start);
    }
    if (paintedMs < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const long peakKb = PeakResidentKb(pid);

  if (std::system("xdotool key Escape") != 0) {
    std::fprintf(stderr, "xdotool failed\n");
  }
  int status = -1;
  for (int i = 0; i < 5000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (i == 4999) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::printf("%.1f %.1f %ld %d\n", mappedMs, paintedMs, peakKb, exitStatus);
  XCloseDisplay(display);
  return paintedMs < 0 ? 1 : 0;
}
