// The real window in this process, driven through its message loop's first look at each message.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Completion.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "tests/support/CellNames.h"
#include "tests/support/TableCases.h"
#include "tests/win/WindowDriver.h"
#include "win/WideText.h"

namespace zellaro::win {
namespace {

namespace layout = session::layout;
namespace texts = session::texts;
using testing::ClickAt;
using testing::HoldModifiers;
using testing::PressKey;
using testing::Pump;
using testing::PumpFor;
using testing::TBoxWatcher;
using testing::TextOf;
using zellaro::testing::CaseName;
using zellaro::testing::PrintTo;

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterOnce();
    HoldModifiers(false, false, false);
    window_ = std::make_unique<Tfzellaro>(GetModuleHandleW(nullptr), 11);
    ASSERT_TRUE(window_->Alive());
    GetWindowRect(window_->Handle, &placed_);
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->Handle);
    PumpFor(*window_, 100);
    ASSERT_TRUE(window_->Alive()) << "the window closed by itself";
    ASSERT_EQ(Game().BoardSize, 6) << "no first game after activation";
  }
  void TearDown() override {
    HoldModifiers(false, false, false);
    window_.reset();
  }

  [[nodiscard]] const TGameState& Game() const { return Session(*window_).Game(); }
  // Marks the board so that a new game, which empties it, shows.
  void MarkCell() { At(MutableGame(*window_).Entries, 2, 3) = 1; }
  [[nodiscard]] bool Marked() const { return At(Game().Entries, 2, 3) == 1; }
  [[nodiscard]] int Scaled(int pixels) const { return MulDiv(pixels, Dpi(*window_), 96); }
  // Brings the selector to `shown` by its keys, as a player would: the arrows' steps, or Delete
  // for an empty field. The focus is left on it.
  void ShowSize(const std::wstring& shown) {
    SetFocus(window_->SpinEdit1);
    if (shown.empty()) {
      SendMessageW(window_->SpinEdit1, EM_SETSEL, 0, -1);
      PressKey(*window_, window_->SpinEdit1, VK_DELETE, true);
    }
    for (int guard = 0; guard < 8 && TextOf(window_->SpinEdit1) != shown; ++guard) {
      PressKey(*window_, window_->SpinEdit1, TextOf(window_->SpinEdit1) < shown ? VK_UP : VK_DOWN, true);
    }
    ASSERT_EQ(TextOf(window_->SpinEdit1), shown);
  }
  // A press on the board's paint box at a 96-dpi point.
  void ClickBoard(int x, int y, UINT down = WM_LBUTTONDOWN, WPARAM extra = 0) {
    ClickAt(*window_, window_->PBox, Scaled(x), Scaled(y), down, extra);
  }

  std::unique_ptr<Tfzellaro> window_;
  RECT placed_{};  // where the program put the window, before a window manager could move it
};

// ---- the window and its controls -----------------------------------------------------------------

// A window started behind another program is shown but not activated; its board must not stay
// empty until the player clicks into it, and the activation that comes later deals nothing.
TEST(FirstGame, ComesWhenTheWindowIsShownWithoutActivationAndLaterActivationDealsNone) {
  testing::RegisterOnce();
  Tfzellaro window(GetModuleHandleW(nullptr), 11);
  ASSERT_TRUE(window.Alive());
  window.Show(SW_SHOWNOACTIVATE);
  ASSERT_NE(GetActiveWindow(), window.Handle) << "the window was activated; nothing here is shown alone";
  ASSERT_EQ(Session(window).Game().BoardSize, 6) << "no first game when shown";
  At(MutableGame(window).Entries, 2, 3) = 1;
  SetForegroundWindow(window.Handle);
  PumpFor(window, 100);
  EXPECT_EQ(At(Session(window).Game().Entries, 2, 3), 1) << "the activation after the show dealt again";
}

TEST_F(WindowFixture, FixedBorderCloseButtonOnlyAndTheClientAreaOfTheLayout) {
  EXPECT_EQ(Narrow(TextOf(window_->Handle)), texts::Title);
  RECT client;
  GetClientRect(window_->Handle, &client);
  EXPECT_EQ(client.right, Scaled(layout::ClientWidth));
  EXPECT_EQ(client.bottom, Scaled(layout::ClientHeight));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_->Handle, GWL_STYLE));
  EXPECT_NE(style & WS_SYSMENU, 0U);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U);
  EXPECT_NE(GetClassLongPtrW(window_->Handle, GCLP_HICON), 0U);
  EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);
}

// A window manager may place the shown window itself (the tests run under one), so this checks
// the place the program gives the window before showing it.
// scripts/windows.sh runs these tests again with the system at 144 dpi (150 %) and says so here;
// every size above is then checked scaled.
TEST_F(WindowFixture, RunsAtTheDpiTheRunAsksFor) {
  const char* expected = std::getenv("ZELLARO_EXPECT_DPI");
  if (expected == nullptr) {
    GTEST_SKIP() << "ZELLARO_EXPECT_DPI not set";
  }
  EXPECT_EQ(Dpi(*window_), std::atoi(expected));
}

TEST_F(WindowFixture, CentredOnTheWorkArea) {
  const RECT& frame = placed_;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window_->Handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const layout::TRect expected =
      layout::CentredOn({work.left, work.top, work.right - work.left, work.bottom - work.top},
                        frame.right - frame.left, frame.bottom - frame.top);
  EXPECT_EQ(frame.left, expected.Left);
  EXPECT_EQ(frame.top, expected.Top);
}

struct ControlCase {
  const char* name;
  HWND Tfzellaro::*control;
  layout::TRect rect;
  std::optional<std::string_view> text;  // none: not checked here
};

class Controls : public WindowFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(Controls, SitWhereTheLayoutSaysWithTheirTextsInTheWindowsFont) {
  const ControlCase c = GetParam();
  const HWND control = window_.get()->*c.control;
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, window_->Panel1, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, Scaled(c.rect.Left));
  EXPECT_EQ(rect.top, Scaled(c.rect.Top));
  EXPECT_EQ(rect.right, Scaled(c.rect.Left + c.rect.Width));
  EXPECT_EQ(rect.bottom, Scaled(c.rect.Top + c.rect.Height));
  if (c.text) {
    EXPECT_EQ(Narrow(TextOf(control)), *c.text);
  }
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  EXPECT_EQ(std::wstring(font.lfFaceName), Widen(layout::FontFace));
  EXPECT_EQ(font.lfHeight, -Scaled(layout::FontPixelHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Controls,
    ::testing::Values(ControlCase{"Label1", &Tfzellaro::Label1, layout::Label1, texts::SizeLabel},
                      ControlCase{"Button2", &Tfzellaro::Button2, layout::Button2, texts::NewGameButton},
                      ControlCase{"Memo1", &Tfzellaro::Memo1, layout::Memo1, std::nullopt},
                      ControlCase{"Button1", &Tfzellaro::Button1, layout::Button1, texts::HintButton},
                      ControlCase{"Checkbox1", &Tfzellaro::Checkbox1, layout::Checkbox1,
                                  texts::HighlightBox}),
    CaseName{});

TEST_F(WindowFixture, SpinEdit1IsOneFieldWithItsArrowsInsideAndShowsSix) {
  RECT edit;
  RECT arrows;
  GetWindowRect(window_->SpinEdit1, &edit);
  GetWindowRect(window_->UpDown1, &arrows);
  MapWindowPoints(HWND_DESKTOP, window_->Panel1, reinterpret_cast<POINT*>(&edit), 2);
  MapWindowPoints(HWND_DESKTOP, window_->Panel1, reinterpret_cast<POINT*>(&arrows), 2);
  EXPECT_EQ(edit.left, Scaled(layout::SpinEdit1.Left));
  EXPECT_EQ(edit.top, Scaled(layout::SpinEdit1.Top));
  EXPECT_EQ(edit.right, Scaled(layout::SpinEdit1.Left + layout::SpinEdit1.Width));
  EXPECT_EQ(edit.bottom, Scaled(layout::SpinEdit1.Top + layout::SpinEdit1.Height));
  EXPECT_GT(arrows.left, edit.left + (edit.right - edit.left) / 2);
  EXPECT_LE(arrows.right, edit.right);
  EXPECT_GE(arrows.top, edit.top);
  EXPECT_LE(arrows.bottom, edit.bottom);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
}

TEST_F(WindowFixture, Memo1HoldsTheRulesWordWrappedBorderlessGreyEditableAndOutOfTheTabOrder) {
  std::wstring rules;
  for (std::size_t i = 0; i < texts::RulesLines.size(); ++i) {
    rules += (i == 0 ? L"" : L"\r\n") + Widen(texts::RulesLines[i]);
  }
  EXPECT_EQ(TextOf(window_->Memo1), rules);
  EXPECT_NE(rules.find(L"wei\u00dfe"), std::wstring::npos);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_->Memo1, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_->Memo1, GWL_EXSTYLE));
  EXPECT_NE(style & ES_MULTILINE, 0U);
  EXPECT_EQ(style & (ES_AUTOHSCROLL | WS_HSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP), 0U);
  EXPECT_EQ(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0U);
  const HDC dc = GetDC(window_->Memo1);
  const auto brush =
      reinterpret_cast<HBRUSH>(SendMessageW(window_->Panel1, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(window_->Memo1)));
  LOGBRUSH colour{};
  GetObjectW(brush, sizeof(colour), &colour);
  const COLORREF grey = RGB(layout::PanelGrey.R, layout::PanelGrey.G, layout::PanelGrey.B);
  EXPECT_EQ(colour.lbColor, grey) << "PanelGrey of session/WindowLayout.h";
  EXPECT_EQ(GetBkColor(dc), grey) << "PanelGrey of session/WindowLayout.h";
  ReleaseDC(window_->Memo1, dc);
}

TEST_F(WindowFixture, FocusStartsOnCheckbox1AndTabWalksTheControlsBothWays) {
  EXPECT_EQ(GetFocus(), window_->Checkbox1);
  // The board, which a click does not focus, comes after the panel.
  const HWND forward[] = {window_->Button2, window_->Button1, window_->SpinEdit1, window_->PBox,
                          window_->Checkbox1};
  for (const HWND expected : forward) {
    PressKey(*window_, GetFocus(), VK_TAB);
    EXPECT_EQ(GetFocus(), expected);
  }
  HoldModifiers(true, false, false);
  const HWND backward[] = {window_->PBox, window_->SpinEdit1, window_->Button1, window_->Button2,
                           window_->Checkbox1};
  for (const HWND expected : backward) {
    PressKey(*window_, GetFocus(), VK_TAB);
    EXPECT_EQ(GetFocus(), expected);
  }
}

// ---- Enter and Esc -------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  HWND Tfzellaro::*focus;
  UINT key;
  bool shift;
  bool control;
  bool newGame;
  bool closes;
};

class EnterAndEsc : public WindowFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EnterAndEsc, BareKeysAreTheShortcutsWhereverTheFocusIsModifiedOnesGoToTheControl) {
  const KeyCase c = GetParam();
  const HWND focus = window_.get()->*c.focus;
  SetFocus(focus);
  MarkCell();
  const std::wstring memoBefore = TextOf(window_->Memo1);
  HoldModifiers(c.shift, c.control, false);
  PressKey(*window_, focus, c.key);
  HoldModifiers(false, false, false);
  EXPECT_EQ(window_->Alive(), !c.closes);
  if (!window_->Alive()) {
    return;
  }
  EXPECT_EQ(Marked(), !c.newGame) << (c.newGame ? "no new game" : "a new game");
  // Neither a button press (a hint would fill a cell) nor a line break in the rules.
  int filled = 0;
  for (int x = 1; x <= Game().BoardSize; ++x) {
    for (int y = 1; y <= Game().BoardSize; ++y) {
      filled += At(Game().Entries, x, y) != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(filled, c.newGame ? 0 : 1);
  EXPECT_EQ(TextOf(window_->Memo1), memoBefore);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterAndEsc,
    ::testing::Values(
        KeyCase{"EnterOnCheckbox1", &Tfzellaro::Checkbox1, VK_RETURN, false, false, true, false},
        KeyCase{"EnterOnButton1IsNoHint", &Tfzellaro::Button1, VK_RETURN, false, false, true, false},
        KeyCase{"EnterOnButton2", &Tfzellaro::Button2, VK_RETURN, false, false, true, false},
        KeyCase{"EnterInSpinEdit1", &Tfzellaro::SpinEdit1, VK_RETURN, false, false, true, false},
        KeyCase{"EnterInMemo1", &Tfzellaro::Memo1, VK_RETURN, false, false, true, false},
        KeyCase{"ShiftEnterOnButton1", &Tfzellaro::Button1, VK_RETURN, true, false, false, false},
        KeyCase{"ShiftEnterInMemo1", &Tfzellaro::Memo1, VK_RETURN, true, false, false, false},
        KeyCase{"CtrlEnterInMemo1", &Tfzellaro::Memo1, VK_RETURN, false, true, false, false},
        KeyCase{"ShiftEnterInSpinEdit1", &Tfzellaro::SpinEdit1, VK_RETURN, true, false, false, false},
        KeyCase{"CtrlEnterOnButton2", &Tfzellaro::Button2, VK_RETURN, false, true, false, false},
        KeyCase{"EscOnButton2", &Tfzellaro::Button2, VK_ESCAPE, false, false, false, true},
        KeyCase{"EscInMemo1", &Tfzellaro::Memo1, VK_ESCAPE, false, false, false, true},
        KeyCase{"EscInSpinEdit1", &Tfzellaro::SpinEdit1, VK_ESCAPE, false, false, false, true},
        KeyCase{"ShiftEscOnCheckbox1", &Tfzellaro::Checkbox1, VK_ESCAPE, true, false, false, false},
        KeyCase{"CtrlEscInMemo1", &Tfzellaro::Memo1, VK_ESCAPE, false, true, false, false}),
    CaseName{});

TEST_F(WindowFixture, KeypadEnterAndAHeldEnterEachDealAGame) {
  const int before = Session(*window_).DrawCount();
  PressKey(*window_, GetFocus(), VK_RETURN, true);
  const int afterKeypad = Session(*window_).DrawCount();
  EXPECT_GT(afterKeypad, before);
  // Auto-repeat: key downs without key ups.
  for (int i = 0; i < 3; ++i) {
    MarkCell();
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1 | (1LL << 30));
    Pump(*window_);
    EXPECT_FALSE(Marked()) << "repeat " << i;
  }
}

// ---- the size selector ---------------------------------------------------------------------------

TEST_F(WindowFixture, SpinEdit1RefusesTypedPastedAndCutText) {
  SetFocus(window_->SpinEdit1);
  MarkCell();
  for (const wchar_t typed : {L'7', L'a', L' ', L'\u00e4', wchar_t{0x16}, wchar_t{0x18}}) {
    PostMessageW(window_->SpinEdit1, WM_CHAR, typed, 1);
    Pump(*window_);
    EXPECT_EQ(TextOf(window_->SpinEdit1), L"6") << int{typed};
  }
  if (OpenClipboard(window_->Handle) != 0) {
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    wcscpy_s(static_cast<wchar_t*>(GlobalLock(memory)), 3, L"78");
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  SendMessageW(window_->SpinEdit1, EM_SETSEL, 0, -1);
  SendMessageW(window_->SpinEdit1, WM_PASTE, 0, 0);
  SendMessageW(window_->SpinEdit1, WM_CUT, 0, 0);
  HoldModifiers(true, false, false);
  PressKey(*window_, window_->SpinEdit1, VK_INSERT, true);
  PressKey(*window_, window_->SpinEdit1, VK_DELETE, true);
  HoldModifiers(false, false, false);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
  EXPECT_TRUE(Marked());
}

struct StepCase {
  const char* name;
  const wchar_t* shown;
  UINT key;
  const wchar_t* after;
  int boardSize;  // 0: no new game
  bool control = false;
  bool alt = false;
};

class SizeSteps : public WindowFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SizeSteps, UpAndDownStepWithinThreeToEightAndEveryChangeDealsAGame) {
  const StepCase c = GetParam();
  ShowSize(c.shown);
  const int sizeBefore = Game().BoardSize;
  MarkCell();
  HoldModifiers(false, c.control, c.alt);
  PressKey(*window_, window_->SpinEdit1, c.key, true);
  HoldModifiers(false, false, false);
  EXPECT_EQ(TextOf(window_->SpinEdit1), c.after);
  EXPECT_EQ(Marked(), c.boardSize == 0);
  EXPECT_EQ(Game().BoardSize, c.boardSize == 0 ? sizeBefore : c.boardSize);
}

INSTANTIATE_TEST_SUITE_P(Keys, SizeSteps,
                         ::testing::Values(StepCase{"UpFromSix", L"6", VK_UP, L"7", 7},
                                           StepCase{"DownFromSix", L"6", VK_DOWN, L"5", 5},
                                           StepCase{"UpAtEight", L"8", VK_UP, L"8", 0},
                                           StepCase{"DownAtThree", L"3", VK_DOWN, L"3", 0},
                                           StepCase{"UpFromEmpty", L"", VK_UP, L"4", 4},
                                           StepCase{"DownFromEmpty", L"", VK_DOWN, L"3", 3},
                                           StepCase{"PageUpDoesNothing", L"6", VK_PRIOR, L"6", 0},
                                           StepCase{"PageDownDoesNothing", L"6", VK_NEXT, L"6", 0},
                                           StepCase{"CtrlUpSteps", L"6", VK_UP, L"7", 7, true},
                                           StepCase{"CtrlDownSteps", L"6", VK_DOWN, L"5", 5, true},
                                           StepCase{"AltUpDoesNothing", L"6", VK_UP, L"6", 0, false, true},
                                           StepCase{"AltDownDoesNothing", L"6", VK_DOWN, L"6", 0, false,
                                                    true}),
                         CaseName{});

TEST_F(WindowFixture, TheWheelDoesNotStepSpinEdit1) {
  SetFocus(window_->SpinEdit1);
  MarkCell();
  for (const short delta : {short{WHEEL_DELTA}, short{-WHEEL_DELTA}}) {
    SendMessageW(window_->SpinEdit1, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    Pump(*window_);
  }
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
  EXPECT_TRUE(Marked());
}

// An input method puts its text into the edit itself; it is put back at once.
TEST_F(WindowFixture, TextSlippedIntoSpinEdit1IsPutBack) {
  SetFocus(window_->SpinEdit1);
  MarkCell();
  SendMessageW(window_->SpinEdit1, EM_SETSEL, 0, -1);
  SendMessageW(window_->SpinEdit1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"4"));
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
  SendMessageW(window_->SpinEdit1, EM_SETSEL, 1, 1);
  SendMessageW(window_->SpinEdit1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\U0001F600"));
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"6");
  PressKey(*window_, window_->SpinEdit1, VK_RETURN);
  EXPECT_EQ(Game().BoardSize, 6);
}

TEST_F(WindowFixture, DeleteEmptiesSpinEdit1WithoutAGameAndTheNextGameIsThree) {
  SetFocus(window_->SpinEdit1);
  SendMessageW(window_->SpinEdit1, EM_SETSEL, 0, -1);
  MarkCell();
  PressKey(*window_, window_->SpinEdit1, VK_DELETE, true);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"");
  EXPECT_TRUE(Marked());
  SendMessageW(window_->Button2, BM_CLICK, 0, 0);
  Pump(*window_);
  EXPECT_EQ(Game().BoardSize, 3);
}

// The arrows: the upper one steps up, and holding it steps again after the repeat's delay, then at
// its interval.
TEST_F(WindowFixture, HeldArrowStepsOnceThenRepeatsUntilReleased) {
  ShowSize(L"3");
  RECT arrows;
  GetClientRect(window_->UpDown1, &arrows);
  POINT upper{arrows.right / 2, arrows.bottom / 4};
  POINT onScreen = upper;
  ClientToScreen(window_->UpDown1, &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  PostMessageW(window_->UpDown1, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(upper.x, upper.y));
  // Three quarters of the delay, and the delay and nine intervals: each well clear of a step.
  const int beforeTheRepeat = layout::SpinRepeatDelayMs * 3 / 4;
  PumpFor(*window_, beforeTheRepeat);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"4") << "one step before the repeat starts";
  EXPECT_EQ(Game().BoardSize, 4);
  PumpFor(*window_, layout::SpinRepeatDelayMs + 9 * layout::SpinRepeatIntervalMs);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"8") << "the repeat went on to the end";
  PostMessageW(window_->UpDown1, WM_LBUTTONUP, 0, MAKELPARAM(upper.x, upper.y));
  Pump(*window_);
  ShowSize(L"5");
  PumpFor(*window_, beforeTheRepeat);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"5") << "steps after the release";
}

// Off the arrow the repeat pauses and back on it goes on; a lost activation ends it.
TEST_F(WindowFixture, HeldArrowPausesOffTheArrowAndEndsWithTheActivation) {
  ShowSize(L"3");
  RECT arrows;
  GetClientRect(window_->UpDown1, &arrows);
  const POINT upper{arrows.right / 2, arrows.bottom / 4};
  POINT on = upper;
  ClientToScreen(window_->UpDown1, &on);
  SetCursorPos(on.x, on.y);
  PostMessageW(window_->UpDown1, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(upper.x, upper.y));
  Pump(*window_);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"4");
  SetCursorPos(on.x, on.y + arrows.bottom / 2);  // the lower arrow: not the one held
  PumpFor(*window_, layout::SpinRepeatDelayMs + 3 * layout::SpinRepeatIntervalMs);
  EXPECT_EQ(TextOf(window_->SpinEdit1), L"4") << "paused off the arrow";
  SetCursorPos(on.x, on.y);
  PumpFor(*window_, layout::SpinRepeatIntervalMs * 5 / 2);
  EXPECT_NE(TextOf(window_->SpinEdit1), L"4") << "goes on when back";
  SendMessageW(window_->Handle, WM_ACTIVATE, WA_INACTIVE, 0);
  const std::wstring ended = TextOf(window_->SpinEdit1);
  PumpFor(*window_, layout::SpinRepeatDelayMs);
  EXPECT_EQ(TextOf(window_->SpinEdit1), ended) << "ended with the activation";
  PostMessageW(window_->UpDown1, WM_LBUTTONUP, 0, MAKELPARAM(upper.x, upper.y));
  Pump(*window_);
}

// ---- the rules text ------------------------------------------------------------------------------

TEST_F(WindowFixture, Memo1TakesTypingButNoLineBreakTypedOrPasted) {
  SetFocus(window_->Memo1);
  SendMessageW(window_->Memo1, EM_SETSEL, 0, 0);
  const auto breaks = [this] {
    const std::wstring text = TextOf(window_->Memo1);
    return std::count(text.begin(), text.end(), L'\n');
  };
  const auto before = breaks();
  PostMessageW(window_->Memo1, WM_CHAR, L'x', 1);
  PostMessageW(window_->Memo1, WM_CHAR, L'\r', 1);
  PostMessageW(window_->Memo1, WM_CHAR, L'\n', 1);
  Pump(*window_);
  EXPECT_EQ(TextOf(window_->Memo1).substr(0, 3), L"xIn");
  if (OpenClipboard(window_->Handle) != 0) {
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8 * sizeof(wchar_t));
    wcscpy_s(static_cast<wchar_t*>(GlobalLock(memory)), 8, L"a\r\nb\nc");
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  SendMessageW(window_->Memo1, WM_PASTE, 0, 0);
  HoldModifiers(true, false, false);
  PressKey(*window_, window_->Memo1, VK_INSERT, true);
  HoldModifiers(false, false, false);
  EXPECT_EQ(breaks(), before);
  EXPECT_EQ(TextOf(window_->Memo1).substr(0, 13), L"xa b ca b cIn") << "one blank for each line break";
}

// ---- the board -----------------------------------------------------------------------------------

struct PressCase {
  const char* name;
  UINT down;
  WPARAM modifiers;
};

class BoardPresses : public WindowFixture, public ::testing::WithParamInterface<PressCase> {};

// Cell (1, 1) of the 6 x 6 board is PBox 38..124 x 25..111.
TEST_P(BoardPresses, AnyButtonWithAnyModifierStepsTheCell) {
  const PressCase c = GetParam();
  ClickBoard(60, 60, c.down, c.modifiers);
  EXPECT_EQ(At(Game().Entries, 1, 1), 1);
  ClickBoard(38, 25, c.down, c.modifiers);
  EXPECT_EQ(At(Game().Entries, 1, 1), 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BoardPresses,
                         ::testing::Values(PressCase{"Left", WM_LBUTTONDOWN, 0},
                                           PressCase{"Right", WM_RBUTTONDOWN, 0},
                                           PressCase{"Middle", WM_MBUTTONDOWN, 0},
                                           PressCase{"Extra", WM_XBUTTONDOWN, 0},
                                           PressCase{"ShiftLeft", WM_LBUTTONDOWN, MK_SHIFT},
                                           PressCase{"CtrlRight", WM_RBUTTONDOWN, MK_CONTROL}),
                         CaseName{});

TEST_F(WindowFixture, SecondPressOfADoubleClickStepsAgain) {
  // Without CS_DBLCLKS the system sends the second press as a press.
  EXPECT_EQ(GetClassLongPtrW(window_->PBox, GCL_STYLE) & CS_DBLCLKS, 0U);
  ClickBoard(60, 60);
  ClickBoard(60, 60);
  EXPECT_EQ(At(Game().Entries, 1, 1), 2);
}

TEST_F(WindowFixture, MarginPressAndTheCheckboxRedrawWithoutChangingTheBoard) {
  const TGameState before = Game();
  const int draws = Session(*window_).DrawCount();
  ClickBoard(37, 300);
  ClickBoard(300, 20);
  EXPECT_EQ(Session(*window_).DrawCount(), draws + 2);
  SendMessageW(window_->Checkbox1, BM_CLICK, 0, 0);
  Pump(*window_);
  EXPECT_TRUE(Session(*window_).Highlight());
  EXPECT_EQ(Session(*window_).DrawCount(), draws + 3);
  EXPECT_EQ(Game().Entries, before.Entries);
}

// ---- the congratulation --------------------------------------------------------------------------

// Another program may close the window while the congratulation is open (taskkill sends
// WM_CLOSE, and the box's own loop hands it on): the window goes, the box with it, and nothing
// touches the game that went with the window.
TEST_F(WindowFixture, ClosingTheWindowUnderTheCongratulationEndsBoth) {
  auto& game = MutableGame(*window_);
  game.Entries = game.Solution;
  At(game.Entries, 1, 1) = At(game.Solution, 1, 1) == 1 ? 0 : At(game.Solution, 1, 1) - 1;
  TBoxWatcher watcher([&] { PostMessageW(window_->Handle, WM_CLOSE, 0, 0); });
  ClickBoard(60, 60);
  PumpFor(*window_, 300);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  EXPECT_FALSE(window_->Alive());
  EXPECT_EQ(watcher.Open(), 0);
}

// The solving click and Enter in one batch: the box, asked for after the click's drawing, finds
// a new board and does not open.
TEST_F(WindowFixture, NoCongratulationOverTheBoardThatCameAfterIt) {
  auto& game = MutableGame(*window_);
  game.Entries = game.Solution;
  At(game.Entries, 1, 1) = At(game.Solution, 1, 1) == 1 ? 0 : At(game.Solution, 1, 1) - 1;
  TBoxWatcher watcher;
  const LPARAM at = MAKELPARAM(Scaled(60), Scaled(60));
  PostMessageW(window_->PBox, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window_->PBox, WM_LBUTTONUP, 0, at);
  const UINT scan = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
  PostMessageW(window_->Checkbox1, WM_KEYDOWN, VK_RETURN, 1 | (static_cast<LPARAM>(scan) << 16));
  PostMessageW(window_->Checkbox1, WM_KEYUP, VK_RETURN, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
  PumpFor(*window_, 300);
  EXPECT_EQ(watcher.Seen().size(), 0U);
  EXPECT_FALSE(IsSolved(Game())) << "Enter dealt a new game";
  EXPECT_FALSE(Session(*window_).CongratulationActive());
}

TEST_F(WindowFixture, CongratulationFollowsTheDrawingOnceAndLeavesTheBoardAndTheFocus) {
  auto& game = MutableGame(*window_);
  game.Entries = game.Solution;
  At(game.Entries, 1, 1) = At(game.Solution, 1, 1) == 1 ? 0 : At(game.Solution, 1, 1) - 1;
  SetFocus(window_->Button1);
  int drawsWhenOpen = -1;
  TBoxWatcher watcher([&] {
    drawsWhenOpen = Session(*window_).DrawCount();
    // A repaint the system asks for while the box is open must not open a second one.
    InvalidateRect(window_->PBox, nullptr, FALSE);
    UpdateWindow(window_->PBox);
  });
  const int draws = Session(*window_).DrawCount();
  ClickBoard(60, 60);
  PumpFor(*window_, 300);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  const testing::TBoxSeen& box = watcher.Seen().front();
  EXPECT_EQ(Narrow(box.Caption), texts::Title);
  EXPECT_EQ(Narrow(box.Text), texts::Congratulation);
  EXPECT_EQ(box.Buttons, 1);
  EXPECT_FALSE(box.IconShown);
  EXPECT_EQ(box.OpenAtOnce, 1);
  EXPECT_EQ(drawsWhenOpen, draws + 1) << "the box must follow the drawing of the finished board";
  EXPECT_EQ(watcher.Open(), 0);
  EXPECT_FALSE(Session(*window_).CongratulationActive());
  EXPECT_TRUE(IsSolved(Game()));
  EXPECT_EQ(Game().Entries, Game().Solution);
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus != nullptr && IsChild(window_->Handle, focus)) << "focus left the window";
  // A repaint after the box is closed congratulates no more; a margin press does.
  InvalidateRect(window_->PBox, nullptr, FALSE);
  PumpFor(*window_, 100);
  EXPECT_EQ(watcher.Seen().size(), 1U);
  ClickBoard(300, 20);
  PumpFor(*window_, 200);
  EXPECT_EQ(watcher.Seen().size(), 2U);
}

// Presses inside the open congratulation, on its OK and beside it, reach the session as the
// box's, each with its button, as on the other frontends; the box goes on and is answered.
TEST_F(WindowFixture, PressesInTheCongratulationReachTheSession) {
  auto& game = MutableGame(*window_);
  game.Entries = game.Solution;
  At(game.Entries, 1, 1) = At(game.Solution, 1, 1) == 1 ? 0 : At(game.Solution, 1, 1) - 1;
  struct TPress {
    UINT Message;
    WPARAM Keys;
    session::TButton Button;
  };
  const std::vector<TPress> presses{{WM_LBUTTONDOWN, MK_LBUTTON, session::TButton::Left},
                                    {WM_RBUTTONDOWN, MK_RBUTTON, session::TButton::Right},
                                    {WM_MBUTTONDOWN, MK_MBUTTON, session::TButton::Middle},
                                    {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), session::TButton::Other}};
  std::vector<session::TButton> heard;
  TWindowPeer::WatchAnswers(*window_, [&](const session::TInput& input, const session::TAnswer& /*answer*/) {
    if (input.Control == session::TControl::Congratulation && input.Kind == session::TInputKind::Press) {
      heard.push_back(input.Button);
    }
  });
  TBoxWatcher watcher([&] {
    const HWND box = GetActiveWindow();
    const HWND ok = GetDlgItem(box, IDOK);
    for (const HWND target : {ok, box}) {
      for (const TPress& press : presses) {
        PostMessageW(target, press.Message, press.Keys, MAKELPARAM(2, 2));
      }
    }
    // The box's own loop takes them, before the watcher's OK that follows them.
  });
  ClickBoard(60, 60);
  PumpFor(*window_, 300);
  ASSERT_EQ(watcher.Seen().size(), 1U);
  EXPECT_EQ(watcher.Open(), 0);
  std::vector<session::TButton> wanted;
  for (int twice = 0; twice < 2; ++twice) {
    for (const TPress& press : presses) {
      wanted.push_back(press.Button);
    }
  }
  EXPECT_EQ(heard, wanted);
  EXPECT_FALSE(Session(*window_).CongratulationActive());
}

// ---- Assistive technology ----------------------------------------------------------------------

// The board's object as a client gets it through WM_GETOBJECT.
struct TAccessible {
  explicit TAccessible(HWND board) {
    EXPECT_EQ(AccessibleObjectFromWindow(board, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
  }
  ~TAccessible() {
    if (object != nullptr) {
      object->Release();
    }
  }
  TAccessible(const TAccessible&) = delete;
  TAccessible& operator=(const TAccessible&) = delete;

  static VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
  }
  std::string Name(LONG id) const {
    BSTR name = nullptr;
    if (object->get_accName(Child(id), &name) != S_OK || name == nullptr) {
      return "<none>";
    }
    std::string text = Narrow(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    return text;
  }
  LONG Role(LONG id) const {
    VARIANT role;
    VariantInit(&role);
    return object->get_accRole(Child(id), &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1;
  }
  LONG State(LONG id) const {
    VARIANT state;
    VariantInit(&state);
    return object->get_accState(Child(id), &state) == S_OK && state.vt == VT_I4 ? state.lVal : 0;
  }
  IAccessible* object = nullptr;
};

TEST_F(WindowFixture, BoardIsATableOfNamedCellsThatCanBePressed) {
  SendMessageW(window_->Checkbox1, BM_CLICK, 0, 0);
  SendMessageW(window_->Button1, BM_CLICK, 0, 0);
  Pump(*window_);
  TAccessible board(window_->PBox);
  ASSERT_NE(board.object, nullptr);
  EXPECT_EQ(board.Name(CHILDID_SELF), texts::BoardName);
  EXPECT_EQ(board.Role(CHILDID_SELF), ROLE_SYSTEM_TABLE);
  LONG count = 0;
  ASSERT_EQ(board.object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 36);
  for (int y = 1; y <= 6; ++y) {
    for (int x = 1; x <= 6; ++x) {
      const LONG id = (y - 1) * 6 + x;
      EXPECT_EQ(board.Name(id), texts::CellName(Game(), {x, y}, true)) << id;
      EXPECT_EQ(board.Role(id), ROLE_SYSTEM_CELL);
      // The cell's screen rectangle, and a point lookup in its middle.
      LONG left = 0;
      LONG top = 0;
      LONG width = 0;
      LONG height = 0;
      ASSERT_EQ(board.object->accLocation(&left, &top, &width, &height, TAccessible::Child(id)), S_OK);
      // Both edges of the 87-pixel cell at (38, 25), each scaled to device pixels.
      EXPECT_EQ(width, Scaled(38 + 87 * x) - Scaled(38 + 87 * (x - 1)));
      EXPECT_EQ(height, Scaled(25 + 87 * y) - Scaled(25 + 87 * (y - 1)));
      VARIANT hit;
      VariantInit(&hit);
      ASSERT_EQ(board.object->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
      EXPECT_EQ(hit.vt, VT_I4);
      EXPECT_EQ(hit.lVal, id);
    }
  }
  BSTR action = nullptr;
  ASSERT_EQ(board.object->get_accDefaultAction(TAccessible::Child(9), &action), S_OK);
  EXPECT_EQ(Narrow(std::wstring(action, SysStringLen(action))), texts::PressAction);
  SysFreeString(action);

  // Child 9 is row 2, column 3.
  const int before = At(Game().Entries, 3, 2);
  ASSERT_EQ(board.object->accDoDefaultAction(TAccessible::Child(9)), S_OK);
  EXPECT_EQ(At(Game().Entries, 3, 2), before == 6 ? 0 : before + 1);
  EXPECT_EQ(board.object->accDoDefaultAction(TAccessible::Child(37)), E_INVALIDARG);
}

// A screen reader's point lookup names the cell a click at that point steps, at every scale:
// across the edge between the first two cells, device pixel by device pixel (at 150 % the
// pixels there lie two thirds and one third of a logical pixel either side of it).
TEST_F(WindowFixture, PointLookupNamesTheCellAClickThereSteps) {
  TAccessible board(window_->PBox);
  ASSERT_NE(board.object, nullptr);
  POINT screen{0, 0};
  ClientToScreen(window_->PBox, &screen);
  const int edge = Scaled(38 + 87);
  const int y = Scaled(25 + 40);
  for (int x = edge - 3; x <= edge + 3; ++x) {
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(board.object->accHitTest(screen.x + x, screen.y + y, &hit), S_OK);
    const int first = At(Game().Entries, 1, 1);
    const int second = At(Game().Entries, 2, 1);
    ClickAt(*window_, window_->PBox, x, y);
    const LONG stepped = At(Game().Entries, 1, 1) != first ? 1 : At(Game().Entries, 2, 1) != second ? 2 : 0;
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, stepped) << "device x " << x << " at " << GetDpiForWindow(window_->PBox) << " dpi";
  }
}

TEST_F(WindowFixture, KeyboardPlaysTheBoardAndTellsWhereItIs) {
  SetFocus(window_->SpinEdit1);
  PressKey(*window_, window_->SpinEdit1, VK_TAB);
  ASSERT_EQ(GetFocus(), window_->PBox);
  TAccessible board(window_->PBox);
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(board.object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, 1);
  PressKey(*window_, window_->PBox, VK_RIGHT, true);
  PressKey(*window_, window_->PBox, VK_DOWN, true);
  ASSERT_EQ(board.object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, 8) << "row 2, column 2";
  EXPECT_NE(board.State(8) & STATE_SYSTEM_FOCUSED, 0);
  EXPECT_EQ(board.State(1) & STATE_SYSTEM_FOCUSED, 0);
  PressKey(*window_, window_->PBox, VK_SPACE);
  PressKey(*window_, window_->PBox, VK_SPACE);
  EXPECT_EQ(At(Game().Entries, 2, 2), 2);
  EXPECT_TRUE(board.Name(8).starts_with(texts::CellPlace({2, 2}) + ", 2, ")) << board.Name(8);
  PressKey(*window_, window_->PBox, '5');
  EXPECT_EQ(At(Game().Entries, 2, 2), 2) << "no digit is typed";
  // Z, S and B say the row, the column and the cage through the announcer, and change nothing.
  const TGrid entries = Game().Entries;
  const auto said = [this](UINT key) {
    SetWindowTextW(window_->Announcer, L"");
    PressKey(*window_, window_->PBox, key);
    return Narrow(TextOf(window_->Announcer));
  };
  EXPECT_EQ(said('Z'), texts::RowReadingFrom(2, std::array<std::int32_t, 6>{0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(said('S'), texts::ColumnReadingFrom(2, std::array<std::int32_t, 6>{0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(said('B'), texts::CageReading(Game(), {2, 2}));
  EXPECT_EQ(said('X'), "");
  EXPECT_EQ(Game().Entries, entries);
  // A screen reader that moves its focus to a cell takes the cursor along.
  ASSERT_EQ(board.object->accSelect(SELFLAG_TAKEFOCUS, TAccessible::Child(36)), S_OK);
  ASSERT_EQ(board.object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, 36);
  EXPECT_EQ(board.object->accSelect(SELFLAG_TAKESELECTION, TAccessible::Child(36)), E_INVALIDARG);
  PressKey(*window_, window_->PBox, VK_SPACE);
  EXPECT_EQ(At(Game().Entries, 6, 6), 1);
  PressKey(*window_, window_->PBox, VK_RETURN);
  EXPECT_EQ(At(Game().Entries, 2, 2), 0) << "Enter deals a new game from the board too";
  EXPECT_EQ(Narrow(TextOf(window_->Announcer)), texts::NewBoardText(6));
  PressKey(*window_, window_->PBox, VK_ESCAPE);
  EXPECT_FALSE(window_->Alive());
}

// The events a screen reader follows: a name change for each changed cell, the focus as the
// cursor moves, an alert for the cell a hint filled.
std::vector<std::pair<DWORD, LONG>>& SeenEvents() {
  static std::vector<std::pair<DWORD, LONG>> events;
  return events;
}

HWND& AlertWindow() {
  static HWND window = nullptr;
  return window;
}

void CALLBACK RecordEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object, LONG child,
                          DWORD /*thread*/, DWORD /*time*/) {
  if (object == OBJID_CLIENT) {
    SeenEvents().emplace_back(event, child);
    if (event == EVENT_SYSTEM_ALERT) {
      AlertWindow() = window;
    }
  }
}

TEST_F(WindowFixture, BoardChangesAreSentAsEvents) {
  SeenEvents().clear();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &RecordEvent,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  const auto seen = [](DWORD event, LONG child) {
    return std::find(SeenEvents().begin(), SeenEvents().end(), std::make_pair(event, child)) !=
           SeenEvents().end();
  };
  ClickBoard(38 + 87 * 2 + 40, 25 + 87 + 40);  // row 2, column 3
  PumpFor(*window_, 50);
  EXPECT_TRUE(seen(EVENT_OBJECT_NAMECHANGE, 9));
  SetFocus(window_->PBox);
  PressKey(*window_, window_->PBox, VK_LEFT, true);
  PumpFor(*window_, 50);
  EXPECT_TRUE(seen(EVENT_OBJECT_FOCUS, 8)) << "the cursor followed the click, then moved left";
  // Space says the new entry alone, and the cell's new name comes without an event that would
  // have it read again; the edge says itself.
  const auto alerted = [this] {
    IAccessible* said = nullptr;
    BSTR text = nullptr;
    std::string result;
    if (AccessibleObjectFromWindow(window_->Announcer, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&said)) == S_OK) {
      if (said->get_accName(TAccessible::Child(CHILDID_SELF), &text) == S_OK && text != nullptr) {
        result = Narrow(std::wstring(text, SysStringLen(text)));
      }
      SysFreeString(text);
      said->Release();
    }
    return result;
  };
  SeenEvents().clear();
  PressKey(*window_, window_->PBox, VK_SPACE, true);
  PumpFor(*window_, 50);
  EXPECT_TRUE(seen(EVENT_SYSTEM_ALERT, CHILDID_SELF));
  EXPECT_EQ(alerted(), "1");
  EXPECT_FALSE(seen(EVENT_OBJECT_NAMECHANGE, 8));
  EXPECT_EQ(At(Game().Entries, 2, 2), 1);
  PressKey(*window_, window_->PBox, VK_UP, true);
  SeenEvents().clear();
  PressKey(*window_, window_->PBox, VK_UP, true);
  PumpFor(*window_, 50);
  EXPECT_TRUE(seen(EVENT_SYSTEM_ALERT, CHILDID_SELF));
  EXPECT_EQ(alerted(), texts::Edge);
  SeenEvents().clear();
  SendMessageW(window_->Button1, BM_CLICK, 0, 0);
  PumpFor(*window_, 50);
  ASSERT_TRUE(seen(EVENT_SYSTEM_ALERT, CHILDID_SELF));
  ASSERT_EQ(AlertWindow(), window_->Announcer);
  // The alert's object is named after the cell the hint filled, as a screen reader reads it.
  IAccessible* announcer = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(AlertWindow(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&announcer)),
            S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(announcer->get_accName(TAccessible::Child(CHILDID_SELF), &name), S_OK);
  const std::string said = name != nullptr ? Narrow(std::wstring(name, SysStringLen(name))) : "";
  SysFreeString(name);
  announcer->Release();
  const std::optional<zellaro::testing::TNamedCell> named = zellaro::testing::NamedCell(said);
  ASSERT_TRUE(named.has_value()) << said;
  const TCell hinted = named->Cell;
  EXPECT_EQ(said, texts::CellName(Game(), hinted, false));
  EXPECT_EQ(At(Game().Entries, hinted), At(Game().Solution, hinted));
  EXPECT_TRUE(seen(EVENT_OBJECT_NAMECHANGE, (hinted.Y - 1) * 6 + hinted.X));
  UnhookWinEvent(hook);
}

// The size field's shown label is the board's name, so the field has a name of its own.
TEST_F(WindowFixture, SizeFieldAndRulesAreNamedByTheLabelsBeforeThem) {
  IAccessible* field = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(window_->SpinEdit1, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&field)),
            S_OK);
  BSTR name = nullptr;
  EXPECT_EQ(field->get_accName(TAccessible::Child(CHILDID_SELF), &name), S_OK);
  EXPECT_EQ(name != nullptr ? Narrow(std::wstring(name, SysStringLen(name))) : "", texts::SizeFieldName);
  SysFreeString(name);
  field->Release();
  RECT fieldLabel{};
  GetWindowRect(GetWindow(window_->SpinEdit1, GW_HWNDPREV), &fieldLabel);
  EXPECT_TRUE(IsRectEmpty(&fieldLabel) != 0);
  EXPECT_EQ(GetWindow(GetWindow(window_->SpinEdit1, GW_HWNDPREV), GW_HWNDPREV), window_->Label1);

  IAccessible* rules = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(window_->Memo1, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&rules)),
            S_OK);
  EXPECT_EQ(rules->get_accName(TAccessible::Child(CHILDID_SELF), &name), S_OK);
  EXPECT_EQ(name != nullptr ? Narrow(std::wstring(name, SysStringLen(name))) : "", texts::RulesName);
  SysFreeString(name);
  rules->Release();
  // Its label shows nothing.
  RECT label{};
  GetWindowRect(GetWindow(window_->Memo1, GW_HWNDPREV), &label);
  EXPECT_TRUE(IsRectEmpty(&label) != 0);
}

// A client may hold the board's object after the window is gone.
TEST_F(WindowFixture, ObjectOutlivingTheWindowAnswersThatItIsGone) {
  IAccessible* board = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(window_->PBox, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&board)),
            S_OK);
  window_.reset();
  BSTR name = nullptr;
  EXPECT_EQ(board->get_accName(TAccessible::Child(1), &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(board->accDoDefaultAction(TAccessible::Child(1)), RPC_E_DISCONNECTED);
  board->Release();
}

}  // namespace
}  // namespace zellaro::win
