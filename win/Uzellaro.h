#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/Session.h"
#include "session/SizeSelector.h"
#include "session/Window.h"
#include "win/BoardAccessible.h"
#include "win/Controls.h"
#include "win/surface/GdiPaintArea.h"

namespace zellaro::win {

// Registers the window classes of the game window and its panel and paint box; once per run,
// before the first Tfzellaro. Loads the common controls' classes too.
bool RegisterWindowClasses(HINSTANCE instance);

// The game window. It hands every input of its controls to the session's window and does what
// the answer says.
class Tfzellaro final {
 public:
  // Creates the window, hidden, and its controls (FormCreate runs). The games are drawn from the
  // clock, or from `seed` where a test replays them.
  explicit Tfzellaro(HINSTANCE instance, std::optional<std::uint64_t> seed = std::nullopt);
  // Destroys the window if it still exists.
  ~Tfzellaro();
  Tfzellaro(const Tfzellaro&) = delete;
  Tfzellaro& operator=(const Tfzellaro&) = delete;

  // Shows the window; being shown or activated, whichever comes first, deals the first game.
  void Show(int showCommand) const;
  // The message loop's first look at a message: every key goes to the window first, before it
  // becomes a character. True when the message was handled and must not be dispatched.
  bool PreTranslate(MSG& message);

  // True while the window exists.
  [[nodiscard]] bool Alive() const { return Handle != nullptr; }

  // Hands one input to the window and does what it answers.
  session::TAnswer Send(const session::TInput& input);
  // The control a window handle is, or None; and the handle of a control.
  [[nodiscard]] session::TControl ControlOf(HWND window) const;
  [[nodiscard]] HWND WindowOf(session::TControl control) const;

  // Event handlers, named after control and event.
  void FormCreate();
  void FormDestroy();
  void Button2Click();
  void CloseClick();
  void Button1Click();
  void Checkbox1Click();
  void PBoxPaint();

  HWND Handle = nullptr;
  HWND Panel1 = nullptr;
  HWND Label1 = nullptr;
  HWND SpinEdit1 = nullptr;
  HWND UpDown1 = nullptr;  // SpinEdit1's arrows
  HWND Button2 = nullptr;
  HWND Memo1 = nullptr;
  HWND Button1 = nullptr;
  HWND Checkbox1 = nullptr;
  HWND PBox = nullptr;
  // Of no size, so it shows nothing; a screen reader reads its text out where an alert names it.
  HWND Announcer = nullptr;

 private:
  friend bool RegisterWindowClasses(HINSTANCE instance);
  // The window's state and answers, for the tests; the program has no such call.
  friend class TWindowPeer;
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
  LRESULT FormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Text dropped on the rules at a point of the screen.
  void DropOnRules(const std::wstring& text, POINT at);
  // WM_GETOBJECT on the board: the board's IAccessible.
  std::optional<LRESULT> BoardObject(WPARAM wParam);

  void CreateControls();
  // Places the window's controls and font for the current dpi.
  void LayoutControls();
  void Apply(const session::TAnswer& answer);
  // Tells assistive technology what the answer changed on the board.
  void NotifyCells(const session::TAnswer& answer);
  void ShowCongratulation();
  static LRESULT CALLBACK BoxMessageHook(int code, WPARAM removed, LPARAM messagePointer);
  [[nodiscard]] int Scaled(int pixels) const;
  [[nodiscard]] std::string TextOf(HWND control) const;
  // The arrow of UpDown1 under a point of its client area, or None.
  [[nodiscard]] session::TControl ArrowAt(POINT point) const;
  // The label or the panel, under a point of the panel.
  [[nodiscard]] session::TControl PanelPartAt(POINT point) const;
  // The arrows' own handling of a button, leaving the field's selection as it was.
  void ArrowDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
  // A control's message as the window's input: the result when it was handled, or none for the
  // control's own handling.
  std::optional<LRESULT> Translate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  std::optional<std::uint64_t> seed_;
  std::unique_ptr<session::TWindow> window_;
  // Once the session has ended the window, its closing's focus changes are nobody's input.
  bool ended_ = false;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  TGdiObject<HFONT> font_;
  // They outlive their windows, which go with the window's.
  std::unique_ptr<TPanel> panel_;
  std::unique_ptr<TPaintBox> paintBox_;
  TBoardAccessible* accessible_ = nullptr;  // made when first asked for
  std::string composed_;                    // the input method's result so far
  bool oleReady_ = false;                   // OLE, which drops need, is initialised on this thread
  TTextDrop* memoDrop_ = nullptr;
  // Told every input and its answer, where a test watches them.
  std::function<void(const session::TInput&, const session::TAnswer&)> answerWatcher_;
};

}  // namespace zellaro::win
