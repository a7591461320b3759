#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"
#include "tests/support/SessionPeer.h"
#include "win/Uzellaro.h"
#include "win/WideText.h"

namespace zellaro::win {

// What the Win32 window's tests read and set inside the window, which the window itself never
// shows: its session and dpi, the board set up as a test needs it, and every answer as it is
// applied.
class TWindowPeer final {
 public:
  using TWatcher = std::function<void(const session::TInput&, const session::TAnswer&)>;
  static session::TWindow& Window(Tfzellaro& window) { return *window.window_; }
  static const session::TWindow& Window(const Tfzellaro& window) { return *window.window_; }
  static int Dpi(const Tfzellaro& window) { return window.dpi_; }
  static void WatchAnswers(Tfzellaro& window, TWatcher watcher) {
    window.answerWatcher_ = std::move(watcher);
  }
};

inline const session::TSession& Session(const Tfzellaro& window) {
  return TWindowPeer::Window(window).Session();
}
// The current game, to set up boards.
inline TGameState& MutableGame(Tfzellaro& window) {
  return session::TTestPeer::Game(TWindowPeer::Window(window));
}
// The dpi the window lays its controls out for.
inline int Dpi(const Tfzellaro& window) {
  return TWindowPeer::Dpi(window);
}

}  // namespace zellaro::win

// Drives the real window from inside its own process: messages go through the same first look
// (PreTranslate) as in the program's message loop.
namespace zellaro::win::testing {

// Registers the window classes once per process.
inline void RegisterOnce() {
  static const bool registered = RegisterWindowClasses(GetModuleHandleW(nullptr));
  (void)registered;
}

// Runs the program's message loop body on everything queued, until the queue is empty.
// While set, Pump leaves the timers for later: a script's repeat ticks at its tick steps only,
// and not inside a step that a loaded machine makes slower than the repeat's interval.
inline bool& TimersHeld() {
  static bool held = false;
  return held;
}

// The messages in their order: a timer's comes only once nothing else waits.
inline bool NextMessage(MSG& message) {
  if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) == 0 ||
      (TimersHeld() && message.message == WM_TIMER)) {
    return false;
  }
  return PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0;
}

inline void Pump(Tfzellaro& window) {
  MSG message;
  while (NextMessage(message)) {
    if (message.message == WM_QUIT) {
      continue;
    }
    if (!window.Alive() || !window.PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Pumps for `ms` milliseconds, so that timers fire.
inline void PumpFor(Tfzellaro& window, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Pump(window);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  Pump(window);
}

// Sets which modifier keys the thread sees as held.
inline void HoldModifiers(bool shift, bool control, bool alt, bool win = false) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  keys[VK_CONTROL] = control ? 0x80 : 0;
  keys[VK_MENU] = alt ? 0x80 : 0;
  keys[VK_LWIN] = win ? 0x80 : 0;
  SetKeyboardState(keys);
}

// A key pressed and released on `target`, as the keyboard would queue it: with Alt held, its
// context bit too, without which the default handling takes Shift+Esc for the window menu's key.
inline void PressKey(Tfzellaro& window, HWND target, UINT key, bool extended = false) {
  const bool alt = GetKeyState(VK_MENU) < 0;
  const LPARAM flags = (extended ? (1 << 24) : 0) | (alt ? (1 << 29) : 0);
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16) | flags);
  Pump(window);
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key,
               1 | (static_cast<LPARAM>(scan) << 16) | flags | (1LL << 30) | (1LL << 31));
  Pump(window);
}

// A mouse button pressed and released at (x, y) of target's client area.
inline void ClickAt(Tfzellaro& window, HWND target, int x, int y, UINT down = WM_LBUTTONDOWN,
                    WPARAM extra = 0) {
  const LPARAM at = MAKELPARAM(x, y);
  const UINT up = down == WM_LBUTTONDOWN   ? WM_LBUTTONUP
                  : down == WM_RBUTTONDOWN ? WM_RBUTTONUP
                  : down == WM_MBUTTONDOWN ? WM_MBUTTONUP
                                           : WM_XBUTTONUP;
  const WPARAM button = down == WM_XBUTTONDOWN ? MAKEWPARAM(extra, XBUTTON1) : extra;
  PostMessageW(target, down, button, at);
  Pump(window);
  PostMessageW(target, up, down == WM_XBUTTONDOWN ? MAKEWPARAM(0, XBUTTON1) : 0, at);
  Pump(window);
}

inline std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// What a message box showed.
struct TBoxSeen {
  std::wstring Caption;
  std::wstring Text;
  int Buttons = 0;         // visible push buttons
  bool IconShown = false;  // a visible icon control with an icon in it
  int OpenAtOnce = 0;      // boxes open at the same time, this one included
};

// Watches the message boxes of this thread. Each box is looked at once it is up, `whileOpen`
// runs inside its modal loop, and then it is answered with OK.
class TBoxWatcher final {
 public:
  explicit TBoxWatcher(std::function<void()> whileOpen = {}) : whileOpen_(std::move(whileOpen)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &TBoxWatcher::Hook, nullptr, GetCurrentThreadId());
  }
  TBoxWatcher(const TBoxWatcher&) = delete;
  TBoxWatcher& operator=(const TBoxWatcher&) = delete;
  ~TBoxWatcher() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }

  [[nodiscard]] const std::vector<TBoxSeen>& Seen() const { return seen_; }
  [[nodiscard]] int Open() const { return open_; }

 private:
  static bool IsBox(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == L"#32770";
  }

  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    TBoxWatcher* self = current_;
    const auto window = reinterpret_cast<HWND>(wParam);
    if (self != nullptr && code == HCBT_ACTIVATE && IsBox(window) && self->handled_ != window) {
      self->handled_ = window;
      ++self->open_;
      self->boxes_.push_back(window);
      SetTimer(nullptr, 0, 10, &TBoxWatcher::Look);
    } else if (self != nullptr && code == HCBT_DESTROYWND && IsBox(window)) {
      std::erase(self->boxes_, window);
      self->open_ = static_cast<int>(self->boxes_.size());
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static BOOL CALLBACK CountControl(HWND child, LPARAM seenPointer) {
    auto* seen = reinterpret_cast<TBoxSeen*>(seenPointer);
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (IsWindowVisible(child) == 0) {
      return TRUE;
    }
    if (_wcsicmp(name, L"Button") == 0) {
      ++seen->Buttons;
    } else if (_wcsicmp(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
      // An icon control may be there, empty.
      seen->IconShown = seen->IconShown || SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (_wcsicmp(name, L"Static") == 0 && !TextOf(child).empty()) {
      seen->Text = TextOf(child);
    }
    return TRUE;
  }

  static void CALLBACK Look(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    TBoxWatcher* self = current_;
    if (self == nullptr || self->boxes_.empty()) {
      return;
    }
    const HWND box = self->boxes_.back();
    TBoxSeen seen;
    seen.Caption = TextOf(box);
    EnumChildWindows(box, &TBoxWatcher::CountControl, reinterpret_cast<LPARAM>(&seen));
    seen.OpenAtOnce = self->open_;
    self->seen_.push_back(seen);
    if (self->whileOpen_) {
      self->whileOpen_();
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  static inline TBoxWatcher* current_ = nullptr;
  HHOOK hook_ = nullptr;
  std::function<void()> whileOpen_;
  std::vector<HWND> boxes_;
  HWND handled_ = nullptr;
  int open_ = 0;
  std::vector<TBoxSeen> seen_;
};

}  // namespace zellaro::win::testing
