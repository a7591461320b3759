// The window's scripts, performed with the messages Windows would queue for them on the real
// window: every answer must be the one the session gives to the same script.
#include <gtest/gtest.h>
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/RandomRun.h"
#include "tests/support/WindowScripts.h"
#include "tests/win/WindowDriver.h"
#include "win/WideText.h"

namespace zellaro::win {
namespace {

namespace zt = zellaro::testing;
using testing::HoldModifiers;
using testing::PressKey;
using testing::Pump;
using testing::PumpFor;
using testing::TextOf;

UINT VirtualKey(const zt::TKeyStroke& stroke) {
  using session::TKey;
  switch (stroke.Key) {
    case TKey::Enter: return VK_RETURN;
    case TKey::Escape: return VK_ESCAPE;
    case TKey::Tab: return VK_TAB;
    case TKey::Left: return VK_LEFT;
    case TKey::Right: return VK_RIGHT;
    case TKey::Up: return VK_UP;
    case TKey::Down: return VK_DOWN;
    case TKey::PageUp: return VK_PRIOR;
    case TKey::PageDown: return VK_NEXT;
    case TKey::Home: return VK_HOME;
    case TKey::End: return VK_END;
    case TKey::Space: return VK_SPACE;
    case TKey::Backspace: return VK_BACK;
    case TKey::Delete: return VK_DELETE;
    case TKey::Insert: return VK_INSERT;
    case TKey::Character: return static_cast<UINT>(stroke.Character);
    case TKey::Other: break;
  }
  return 0;
}

bool IsExtended(UINT key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_INSERT: return true;
    default: return false;
  }
}

// A drag that lets go at once: the drop lands where the pointer is. (COM interfaces have no
// virtual destructor.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class TDropAtOnce final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown || riid == IID_IDropSource ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  // On the stack for the drag's length.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD /*keys*/) override {
    return escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD /*effect*/) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
#pragma GCC diagnostic pop

void PutOnClipboard(HWND owner, const std::string& text) {
  const std::wstring wide = Widen(text);
  if (!OpenClipboard(owner)) {
    return;
  }
  EmptyClipboard();
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes); data != nullptr) {
    std::memcpy(GlobalLock(data), wide.c_str(), bytes);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
  }
  CloseClipboard();
}

// Closes every menu of this thread once it is open, as a player's Esc would: Alt+Space's window
// menu is the platform's, and its modal loop would wait for input the script does not give.
class TMenuCloser final {
 public:
  TMenuCloser()
      : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &TMenuCloser::Hook, nullptr, GetCurrentThreadId())) {}
  TMenuCloser(const TMenuCloser&) = delete;
  TMenuCloser& operator=(const TMenuCloser&) = delete;
  ~TMenuCloser() { UnhookWindowsHookEx(hook_); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_ENTERMENULOOP) {
      // The menu loop dispatches the thread's timers.
      SetTimer(nullptr, 0, 10, &TMenuCloser::Close);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static void CALLBACK Close(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
    KillTimer(nullptr, timer);
    EndMenu();
  }

  HHOOK hook_;
};

// Performs the scripts' steps on one window with the messages a player's input would queue.
class TWin32Player final : public zt::TScriptPlayer {
 public:
  TWin32Player() {
    testing::RegisterOnce();
    HoldModifiers(false, false, false);
    // Each script starts with nothing to paste.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    window_ = std::make_unique<Tfzellaro>(GetModuleHandleW(nullptr), zt::ScriptSeed);
    zellaro::win::TWindowPeer::WatchAnswers(
        *window_, [this](const session::TInput& input, const session::TAnswer& answer) {
          recorder_.Add(input, answer);
        });
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->Handle);
    PumpFor(*window_, 100);
    recorder_.TakeStep();
  }
  TWin32Player(const TWin32Player&) = delete;
  TWin32Player& operator=(const TWin32Player&) = delete;
  ~TWin32Player() override {
    HoldModifiers(false, false, false);
    if (other_ != nullptr) {
      DestroyWindow(other_);
    }
  }

  std::string Do(const zt::TScriptStep& step) override {
    testing::TimersHeld() = step.Verb != "tick" && step.Verb != "wait" && step.Verb != "painted";
    const std::string answers = Perform(step);
    testing::TimersHeld() = false;
    return answers;
  }

 private:
  std::string Perform(const zt::TScriptStep& step) {
    Tfzellaro& w = *window_;
    const auto& args = step.Args;
    if (!w.Alive()) {
      return "(the window is gone)";
    }
    if (step.Verb == "key") {
      const zt::TKeyStroke stroke = zt::ParseKey(args.at(0));
      HoldModifiers(stroke.Held.Shift, stroke.Held.Ctrl, stroke.Held.Alt, stroke.Held.Meta);
      const UINT key = VirtualKey(stroke);
      PressKey(w, GetFocus() != nullptr ? GetFocus() : w.Handle, key, IsExtended(key));
      HoldModifiers(false, false, false);
    } else if (step.Verb == "compose") {
      const std::wstring text = Widen(zt::TReferenceWindow::Unescaped(args.empty() ? "" : args.at(0)));
      PostMessageW(GetFocus(), WM_IME_STARTCOMPOSITION, 0, 0);
      for (const wchar_t c : text) {
        PostMessageW(GetFocus(), WM_IME_CHAR, c, 1);
      }
      PostMessageW(GetFocus(), WM_IME_ENDCOMPOSITION, 0, 0);
      Pump(w);
    } else if (step.Verb == "paste") {
      PutOnClipboard(w.Handle, zt::TReferenceWindow::Unescaped(args.at(0)));
      HoldModifiers(false, true, false);
      PressKey(w, GetFocus(), 'V');
      HoldModifiers(false, false, false);
    } else if (step.Verb == "drop") {
      // The clipboard's text, dragged with OLE's own loop over the focused control and let go.
      PutOnClipboard(w.Handle, zt::TReferenceWindow::Unescaped(args.at(0)));
      IDataObject* data = nullptr;
      if (OleGetClipboard(&data) != S_OK || data == nullptr) {
        return "(no data to drag)";
      }
      MovePointer(GetFocus(), POINT{8, 8});
      TDropAtOnce source;
      DWORD effect = DROPEFFECT_NONE;
      DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
      data->Release();
      Pump(w);
    } else if (step.Verb == "click") {
      testing::ClickAt(w, w.WindowOf(zt::ControlNamed(args.at(0))), 4, 4);
    } else if (step.Verb == "press" || step.Verb == "release") {
      const session::TControl control = zt::ControlNamed(args.at(0));
      const HWND target = TargetOf(control);
      const POINT at = PointOn(control, args);
      const session::TButton button = zt::ButtonNamed(args.at(1));
      const bool press = step.Verb == "press";
      // The fourth and fifth buttons come as X buttons.
      const bool extra = button == session::TButton::Other;
      const WORD xbutton = args.at(1) == "forward" ? XBUTTON2 : XBUTTON1;
      const UINT message = button == session::TButton::Left    ? (press ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                           : button == session::TButton::Right ? (press ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                           : extra                             ? (press ? WM_XBUTTONDOWN : WM_XBUTTONUP)
                                                               : (press ? WM_MBUTTONDOWN : WM_MBUTTONUP);
      // While the left button holds the arrows, where the pointer is over them is what the moves
      // say: a press elsewhere, which the script gives without moving, leaves it there.
      const bool arrowsHeld = (buttons_ & MK_LBUTTON) != 0;
      if (press && target == w.UpDown1) {
        buttons_ |= button == session::TButton::Left ? MK_LBUTTON : MK_RBUTTON;
      } else if (target == w.UpDown1) {
        buttons_ &= ~static_cast<WPARAM>(button == session::TButton::Left ? MK_LBUTTON : MK_RBUTTON);
      }
      if (press && !arrowsHeld) {
        MovePointer(target, at);
      }
      PostMessageW(target, message, extra ? MAKEWPARAM(buttons_, xbutton) : buttons_, MAKELPARAM(at.x, at.y));
      Pump(w);
    } else if (step.Verb == "move") {
      const POINT at = PointOn(zt::ControlNamed(args.at(0)), args);
      MovePointer(w.UpDown1, at);
      PostMessageW(w.UpDown1, WM_MOUSEMOVE, buttons_, MAKELPARAM(at.x, at.y));
      Pump(w);
    } else if (step.Verb == "tick") {
      const int before = recorder_.Ticks();
      for (int waited = 0; recorder_.Ticks() == before && waited < 2000; waited += 10) {
        PumpFor(w, 10);
      }
      if (recorder_.Ticks() == before) {
        return "(no tick came)";
      }
    } else if (step.Verb == "wait") {
      PumpFor(w, 500);
    } else if (step.Verb == "wheel") {
      RECT field;
      GetWindowRect(GetFocus(), &field);
      const auto delta =
          static_cast<WORD>(static_cast<SHORT>(args.at(0) == "up" ? WHEEL_DELTA : -WHEEL_DELTA));
      PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta),
                   MAKELPARAM(field.left + 4, field.top + 4));
      Pump(w);
    } else if (step.Verb == "cellpress" || step.Verb == "cellfocus") {
      IAccessible* board = nullptr;
      if (AccessibleObjectFromWindow(w.PBox, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     reinterpret_cast<void**>(&board)) != S_OK) {
        return "(no accessible board)";
      }
      const int n = Session(w).Game().BoardSize;
      VARIANT child;
      VariantInit(&child);
      child.vt = VT_I4;
      child.lVal = (std::stoi(args.at(1)) - 1) * n + std::stoi(args.at(0));
      if (step.Verb == "cellpress") {
        board->accDoDefaultAction(child);
      } else {
        board->accSelect(SELFLAG_TAKEFOCUS, child);
      }
      board->Release();
      Pump(w);
    } else if (step.Verb == "painted") {
      for (int waited = 0; !recorder_.PaintSettled() && waited < 2000; waited += 10) {
        PumpFor(w, 10);
      }
      if (!recorder_.PaintSettled()) {
        return "(no congratulation came and went)";
      }
      return recorder_.TakePainted();
    } else if (step.Verb == "activate") {
      SetForegroundWindow(w.Handle);
      SetActiveWindow(w.Handle);
      PumpFor(w, 50);
    } else if (step.Verb == "deactivate") {
      focusWhenActive_ = GetFocus();
      other_ = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      SetForegroundWindow(other_);
      SetActiveWindow(other_);
      PumpFor(w, 50);
    }
    return recorder_.TakeStep();
  }

 public:
  [[nodiscard]] zt::TShownState Shown() const override {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window_->SpinEdit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // While another window is active, the focus the window had, which it gets back.
    const HWND focus = GetActiveWindow() == window_->Handle ? GetFocus() : focusWhenActive_;
    return {Narrow(TextOf(window_->SpinEdit1)), window_->ControlOf(focus),
            SendMessageW(window_->Checkbox1, BM_GETCHECK, 0, 0) == BST_CHECKED, Session(*window_).Cursor(),
            std::pair{static_cast<int>(start), static_cast<int>(end)}};
  }

 private:
  // The pointer itself goes there too: the window looks where it is when the repeat ticks.
  static void MovePointer(HWND target, POINT at) {
    ClientToScreen(target, &at);
    SetCursorPos(at.x, at.y);
  }

  // The window a press on a control goes to: the label lets the pointer through to the panel.
  [[nodiscard]] HWND TargetOf(session::TControl control) const {
    switch (control) {
      case session::TControl::Panel:
      case session::TControl::Label: return window_->Panel1;
      case session::TControl::SelectorUp:
      case session::TControl::SelectorDown:
      case session::TControl::None: return window_->UpDown1;
      default: return window_->WindowOf(control);
    }
  }

  // Where on its window a control is, in device pixels: an arrow's middle, a cell's centre, the
  // panel's gap at its top left corner, the middle of any other control, or off the arrows.
  [[nodiscard]] POINT PointOn(session::TControl control, const std::vector<std::string>& args) const {
    const int dpi = Dpi(*window_);
    if (control == session::TControl::Panel) {
      return {MulDiv(8, dpi, USER_DEFAULT_SCREEN_DPI), MulDiv(8, dpi, USER_DEFAULT_SCREEN_DPI)};
    }
    if (const HWND own = control == session::TControl::Label ? window_->Label1 : window_->WindowOf(control);
        own != nullptr && own != window_->UpDown1 && control != session::TControl::Board) {
      RECT box;
      GetWindowRect(own, &box);
      MapWindowPoints(nullptr, TargetOf(control), reinterpret_cast<POINT*>(&box), 2);
      return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    // A pointer is in one device pixel: the one that holds the point.
    if (control == session::TControl::Board) {
      const auto [x, y] = zt::BoardPoint(Session(*window_).Game().BoardSize, args);
      return {static_cast<LONG>(std::floor(x * dpi / USER_DEFAULT_SCREEN_DPI)),
              static_cast<LONG>(std::floor(y * dpi / USER_DEFAULT_SCREEN_DPI))};
    }
    RECT arrows;
    GetClientRect(window_->UpDown1, &arrows);
    if (control == session::TControl::SelectorUp) {
      return {arrows.right / 2, arrows.bottom / 4};
    }
    if (control == session::TControl::SelectorDown) {
      return {arrows.right / 2, arrows.bottom * 3 / 4};
    }
    return {arrows.right + 40, arrows.bottom + 40};
  }

  std::unique_ptr<Tfzellaro> window_;
  zt::TScriptRecorder recorder_;
  // Answers each congratulation with OK as soon as it shows.
  testing::TBoxWatcher watcher_;
  TMenuCloser menuCloser_;
  WPARAM buttons_ = 0;
  HWND other_ = nullptr;
  HWND focusWhenActive_ = nullptr;
};

std::unique_ptr<zt::TScriptPlayer> NewPlayer() {
  return std::make_unique<TWin32Player>();
}

class WindowScripts : public ::testing::TestWithParam<zt::TScript> {};

TEST_P(WindowScripts, BringTheSessionsAnswers) {
  for (const std::string& fault : zt::PlayScript(GetParam(), NewPlayer)) {
    ADD_FAILURE() << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Win32, WindowScripts, ::testing::ValuesIn(zt::ReadScripts()), zt::TScriptName());

// Random scripts at the system's dpi (see RandomRunAsked for the settings).
TEST(WindowRandomScripts, BringTheSessionsAnswers) {
  if (std::getenv("ZELLARO_EXPECT_DPI") != nullptr) {
    GTEST_SKIP() << "random scripts run at 96 dpi";
  }
  const zt::TRandomRun run = zt::RandomRunAsked(24);
  const zt::TRandomRunCounts counts =
      zt::RunRandomScripts(run, NewPlayer, [](const std::string& fault) { ADD_FAILURE() << fault; });
  std::printf("%s\n", zt::CountsLine(run, counts).c_str());
}

}  // namespace
}  // namespace zellaro::win
