#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/Session.h"
#include "session/SizeSelector.h"
#include "win/BoardAccessible.h"
#include "win/surface/GdiPaintArea.h"

namespace zellaro::win {

// Registers the window classes of the game window and its panel and paint box; once per run,
// before the first Tfzellaro. Loads the common controls' classes too.
bool RegisterWindowClasses(HINSTANCE instance);

// The game window. Each handler is one call of the session plus what its answer asks for.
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
  // The message loop's first look at a message: the menu shortcuts, then the dialog keys.
  // True when the message was handled and must not be dispatched.
  bool PreTranslate(MSG& message) const;

  [[nodiscard]] const session::TSession& Session() const { return *session_; }
  // For tests that set up boards.
  [[nodiscard]] session::TSession& MutableSession() { return *session_; }
  [[nodiscard]] int Dpi() const { return dpi_; }
  // True while the window exists.
  [[nodiscard]] bool Alive() const { return Handle != nullptr; }

  // Event handlers, named after control and event.
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormDestroy();
  void Button2Click();
  void CloseClick();
  void Button1Click();
  void Checkbox1Click();
  void PBoxPaint();
  void PBoxMouseDown(int x, int y);
  void PBoxKey(session::TBoardKey key);
  void PBoxFocus(bool focused);
  void PBoxPress(TCell cell);
  void PBoxFocusCell(TCell cell);
  // An arrow or the Up or Down key of SpinEdit1, `steps` in the direction of the arrow.
  void SpinEdit1Step(int steps);
  void SpinEdit1Change();
  void SpinRepeatFollow(session::TSpinRepeat::TTick tick);
  void SpinRepeatEnd();

  HWND Handle = nullptr;
  HACCEL MM1 = nullptr;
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
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PaintBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SpinEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  static LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
  static LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT FormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT PanelMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT PaintBoxMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  // Places the window's controls and font for the current dpi.
  void LayoutControls();
  void Do(session::TAfter after, bool focusCursor = false);
  // Tells assistive technology which cells changed their names since the last answer, and which
  // cell has the focus.
  void NotifyCells(bool focusCursor);
  void ShowCongratulation();
  [[nodiscard]] int Scaled(int pixels) const;
  [[nodiscard]] std::string SpinEdit1Text() const;

  HINSTANCE instance_;
  std::optional<std::uint64_t> seed_;
  std::unique_ptr<session::TSession> session_;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  TGdiObject<HFONT> font_;
  TGdiObject<HBRUSH> panelBrush_;
  HWND lastFocus_ = nullptr;
  session::TSpinRepeat spinRepeat_;  // the held arrow of UpDown1
  bool arrowPressing_ = false;
  bool heldUpper_ =
      false;  // which arrow is held              // while UpDown1 handles a press whose step the repeat makes
  std::wstring spinTaken_;                  // SpinEdit1's text as last taken
  TBoardAccessible* accessible_ = nullptr;  // made when first asked for
  session::TCellNamesTold cellNames_;
};

}  // namespace zellaro::win
