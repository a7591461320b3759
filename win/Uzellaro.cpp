#include "win/Uzellaro.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string_view>

#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "win/Resource.h"
#include "win/WideText.h"

namespace zellaro::win {

namespace {

namespace layout = session::layout;
namespace texts = session::texts;

constexpr wchar_t kFormClass[] = L"Tfzellaro";
constexpr wchar_t kPanelClass[] = L"TPanel";
constexpr wchar_t kPaintBoxClass[] = L"TPaintBox";

// Control ids; 1 and 2 are IDOK and IDCANCEL, which dialog navigation sends for modified Enter
// and Esc and which must mean nothing here.
enum : int {
  kIdLabel1 = 1001,
  kIdSpinEdit1,
  kIdUpDown1,
  kIdButton2,
  kIdMemo1,
  kIdButton1,
  kIdCheckbox1,
  kIdPBox,
  kIdMemo1Name,
};

// Shows the congratulation once the drawing that asked for it is on the screen.
constexpr UINT kCongratulateMessage = WM_APP + 1;
constexpr UINT_PTR kSpinRepeatTimer = 0x5A11;
// The up-down control steps from a position it never reaches the end of; the shown text is
// what counts, and every change of it is made here.
constexpr int kUpDownMiddle = 50;

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

COLORREF ToColorRef(view::TColor color) {
  return RGB(color.R, color.G, color.B);
}

template <class T>
T* Owner(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Keeps the object pointer passed to CreateWindowEx where the window procedure finds it.
template <class T>
T* OwnerOnCreate(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  return Owner<T>(window);
}

bool ShiftDown() {
  return GetKeyState(VK_SHIFT) < 0;
}

// The modifiers held with the key being handled, as the session reads them.
session::TModifiers HeldModifiers() {
  return {.Shift = ShiftDown(),
          .Ctrl = GetKeyState(VK_CONTROL) < 0,
          .Alt = GetKeyState(VK_MENU) < 0,
          .Meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
}

// Inserts the clipboard's text with every line break made a blank.
void PasteOnOneLine(HWND edit) {
  if (!OpenClipboard(edit)) {
    return;
  }
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  const std::wstring flat = Widen(session::texts::OnOneLine(Narrow(text)));
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(flat.c_str()));
}

}  // namespace

bool RegisterWindowClasses(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);

  const HICON icon = LoadIconW(instance, L"MAINICON");
  WNDCLASSEXW form{};
  form.cbSize = sizeof(form);
  form.lpfnWndProc = &Tfzellaro::FormProc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hIconSm = icon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  form.lpszClassName = kFormClass;

  WNDCLASSEXW panel = form;
  panel.lpfnWndProc = &Tfzellaro::PanelProc;
  panel.hIcon = nullptr;
  panel.hIconSm = nullptr;
  panel.hbrBackground = nullptr;
  panel.lpszClassName = kPanelClass;

  // No CS_DBLCLKS: the second press of a double click arrives as a press and steps the cell again.
  WNDCLASSEXW paintBox = panel;
  paintBox.lpfnWndProc = &Tfzellaro::PaintBoxProc;
  paintBox.lpszClassName = kPaintBoxClass;

  return RegisterClassExW(&form) != 0 && RegisterClassExW(&panel) != 0 && RegisterClassExW(&paintBox) != 0;
}

Tfzellaro::Tfzellaro(HINSTANCE instance, std::optional<std::uint64_t> seed)
    : instance_(instance), seed_(seed), panelBrush_(CreateSolidBrush(ToColorRef(layout::PanelGrey))) {
  MM1 = LoadAcceleratorsW(instance, L"MM1");
  CreateWindowExW(kFormExStyle, kFormClass, Widen(texts::Title).c_str(), kFormStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, layout::ClientWidth, layout::ClientHeight, nullptr, nullptr, instance, this);
}

Tfzellaro::~Tfzellaro() {
  if (Handle != nullptr) {
    DestroyWindow(Handle);
  }
}

void Tfzellaro::Show(int showCommand) const {
  ShowWindow(Handle, showCommand);
  UpdateWindow(Handle);
}

bool Tfzellaro::PreTranslate(MSG& message) const {
  if (Handle == nullptr) {
    return false;
  }
  if (MM1 != nullptr && TranslateAcceleratorW(Handle, MM1, &message) != 0) {
    return true;
  }
  // Enter and Esc that were no shortcut carry a modifier: they belong to the focused control,
  // and dialog navigation would turn them into a button click or IDOK/IDCANCEL.
  const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                   message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP;
  const bool character = message.message == WM_CHAR || message.message == WM_SYSCHAR;
  if ((key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) ||
      (character && (message.wParam == L'\r' || message.wParam == L'\n' || message.wParam == 0x1B))) {
    return false;
  }
  return IsDialogMessageW(Handle, &message) != 0;
}

int Tfzellaro::Scaled(int pixels) const {
  return ScaleToDpi(pixels, dpi_);
}

std::string Tfzellaro::SpinEdit1Text() const {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(SpinEdit1)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(SpinEdit1, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

// ---- Handlers ----

void Tfzellaro::FormCreate() {
  session_ = std::make_unique<session::TSession>(seed_);
}

void Tfzellaro::FormShow() {
  Do(session_->Shown(SpinEdit1Text()));
}

void Tfzellaro::FormActivate() {
  Do(session_->Activate(SpinEdit1Text()));
}

void Tfzellaro::FormDestroy() {
  // A screen reader may keep the board's object; from now on it answers that it is gone.
  if (accessible_ != nullptr) {
    accessible_->Detach();
    accessible_->Release();
    accessible_ = nullptr;
  }
  session_.reset();
}

void Tfzellaro::Button2Click() {
  Do(session_->NewGameFromSelector(SpinEdit1Text()));
}

void Tfzellaro::CloseClick() {
  SendMessageW(Handle, WM_CLOSE, 0, 0);
}

void Tfzellaro::Button1Click() {
  Do(session_->Hint());
}

void Tfzellaro::Checkbox1Click() {
  Do(session_->SetHighlight(SendMessageW(Checkbox1, BM_GETCHECK, 0, 0) == BST_CHECKED));
}

void Tfzellaro::PBoxPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(PBox, &paint);
  RECT client;
  GetClientRect(PBox, &client);
  GdiPaintArea area(dc, MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, dpi_),
                    MulDiv(client.bottom, USER_DEFAULT_SCREEN_DPI, dpi_), dpi_);
  if (session_) {
    session_->Render(area);
  }
  EndPaint(PBox, &paint);
}

void Tfzellaro::PBoxMouseDown(int x, int y) {
  RECT client;
  GetClientRect(PBox, &client);
  // The area's size as the paint handler gives it; the position as finely as it is known.
  const auto logical = [this](int device) { return device * double{USER_DEFAULT_SCREEN_DPI} / dpi_; };
  Do(session_->Click(logical(x), logical(y), MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, dpi_),
                     MulDiv(client.bottom, USER_DEFAULT_SCREEN_DPI, dpi_)));
}

void Tfzellaro::PBoxKey(session::TBoardKey key) {
  Do(session_->BoardKey(key), key != session::TBoardKey::Press);
}

void Tfzellaro::PBoxFocus(bool focused) {
  if (session_) {
    Do(session_->SetBoardFocus(focused), focused);
  }
}

void Tfzellaro::PBoxPress(TCell cell) {
  if (session_) {
    Do(session_->PressCell(cell));
  }
}

void Tfzellaro::PBoxFocusCell(TCell cell) {
  if (session_) {
    SetFocus(PBox);
    Do(session_->FocusCell(cell), true);
  }
}

void Tfzellaro::NotifyCells(bool focusCursor) {
  const int n = session_->Game().BoardSize;
  if (!IsBoardSize(n)) {
    return;
  }
  const session::TCellNamesTold::TChanges changes = cellNames_.Update(*session_);
  for (const TCell cell : changes.Renamed) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, PBox, OBJID_CLIENT, TBoardAccessible::ChildId(cell, n));
  }
  if (changes.NewBoard) {
    NotifyWinEvent(EVENT_OBJECT_REORDER, PBox, OBJID_CLIENT, CHILDID_SELF);
  }
  if (focusCursor && GetFocus() == PBox) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, PBox, OBJID_CLIENT, TBoardAccessible::ChildId(session_->Cursor(), n));
  }
}

void Tfzellaro::SpinEdit1Step(int steps) {
  if (const std::optional<int> next = session::StepSize(SpinEdit1Text(), steps)) {
    SetWindowTextW(SpinEdit1, std::to_wstring(*next).c_str());
    Button2Click();
  }
}

// Whatever got into the field past the key handlers (an input method's text, above all) is put
// back to the text last taken; only deletions are taken.
void Tfzellaro::SpinEdit1Change() {
  const std::wstring shown = Widen(SpinEdit1Text());
  if (shown == spinTaken_ || session::SelectorTakesEdit(Narrow(spinTaken_), Narrow(shown))) {
    spinTaken_ = shown;
    return;
  }
  SetWindowTextW(SpinEdit1, spinTaken_.c_str());
  SendMessageW(SpinEdit1, EM_SETSEL, static_cast<WPARAM>(spinTaken_.size()),
               static_cast<LPARAM>(spinTaken_.size()));
}

void Tfzellaro::SpinRepeatFollow(session::TSpinRepeat::TTick tick) {
  if (tick.Steps != 0) {
    SpinEdit1Step(tick.Steps);
  }
  if (tick.NextMs) {
    SetTimer(UpDown1, kSpinRepeatTimer, static_cast<UINT>(*tick.NextMs), nullptr);
  } else {
    KillTimer(UpDown1, kSpinRepeatTimer);
  }
}

void Tfzellaro::SpinRepeatEnd() {
  spinRepeat_.End();
  if (UpDown1 != nullptr) {
    KillTimer(UpDown1, kSpinRepeatTimer);
  }
}

void Tfzellaro::Do(session::TAfter after, bool focusCursor) {
  // A screen reader speaks an alert's object wherever the focus is.
  if (const std::optional<std::string> text = session_ ? session_->TakeAnnouncement() : std::nullopt) {
    SetWindowTextW(Announcer, Widen(*text).c_str());
    NotifyWinEvent(EVENT_SYSTEM_ALERT, Announcer, OBJID_CLIENT, CHILDID_SELF);
  }
  if (after == session::TAfter::Nothing) {
    return;
  }
  InvalidateRect(PBox, nullptr, FALSE);
  UpdateWindow(PBox);
  NotifyCells(focusCursor);
  if (after == session::TAfter::RedrawAndCongratulate) {
    PostMessageW(Handle, kCongratulateMessage, 0, 0);
  }
}

void Tfzellaro::ShowCongratulation() {
  if (!session_ || !session_->CongratulationDue()) {
    return;
  }
  MessageBoxW(Handle, Widen(texts::Congratulation).c_str(), Widen(texts::Title).c_str(), MB_OK);
  // The box's loop runs the window's messages too, and another program may close the window
  // meanwhile (taskkill sends WM_CLOSE): then the game has gone with it.
  if (session_) {
    session_->CongratulationClosed();
  }
}

// ---- Window and controls ----

void Tfzellaro::CreateControls() {
  const auto create = [this](HWND parent, DWORD exStyle, const wchar_t* className, const std::wstring& text,
                             DWORD style, int id) {
    return CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  };
  Panel1 = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                           0, 0, 0, Handle, nullptr, instance_, this);
  // Created in the tab order; Memo1 takes no tab stop. Assistive technology names a field after
  // the label right before it; the rules have none on screen, so theirs has no size.
  create(Panel1, 0, WC_STATICW, Widen(texts::RulesName), SS_LEFTNOWORDWRAP, kIdMemo1Name);
  Memo1 =
      create(Panel1, 0, WC_EDITW, Widen(texts::RulesText("\r\n")), ES_MULTILINE | ES_AUTOVSCROLL, kIdMemo1);
  Checkbox1 =
      create(Panel1, 0, WC_BUTTONW, Widen(texts::HighlightBox), BS_AUTOCHECKBOX | WS_TABSTOP, kIdCheckbox1);
  Button2 =
      create(Panel1, 0, WC_BUTTONW, Widen(texts::NewGameButton), BS_PUSHBUTTON | WS_TABSTOP, kIdButton2);
  Button1 = create(Panel1, 0, WC_BUTTONW, Widen(texts::HintButton), BS_PUSHBUTTON | WS_TABSTOP, kIdButton1);
  // Right before the field it names: assistive technology takes a field's name from there.
  Label1 = create(Panel1, 0, WC_STATICW, Widen(texts::SizeLabel), SS_LEFTNOWORDWRAP, kIdLabel1);
  // The arrows sit inside the field's border, as one 49 x 23 control.
  spinTaken_ = std::to_wstring(session::SizeSelectorStart);
  SpinEdit1 = create(Panel1, WS_EX_CLIENTEDGE, WC_EDITW, spinTaken_,
                     ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_CLIPSIBLINGS, kIdSpinEdit1);
  UpDown1 = create(Panel1, 0, UPDOWN_CLASSW, L"", UDS_NOTHOUSANDS | WS_CLIPSIBLINGS, kIdUpDown1);
  SendMessageW(UpDown1, UDM_SETBUDDY, reinterpret_cast<WPARAM>(SpinEdit1), 0);
  // After the panel's controls in the tab order; a click does not focus it.
  PBox = CreateWindowExW(0, kPaintBoxClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, Handle,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdPBox)), instance_, this);
  // Shown, but of no size: a screen reader may pass over what a hidden window sends.
  Announcer = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 0, 0, 0,
                              Handle, nullptr, instance_, nullptr);

  SendMessageW(UpDown1, UDM_SETRANGE32, 0, 2 * kUpDownMiddle);
  SendMessageW(UpDown1, UDM_SETPOS32, 0, kUpDownMiddle);
  UDACCEL oneStep{0, 1};
  SendMessageW(UpDown1, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&oneStep));
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  SetWindowSubclass(SpinEdit1, &Tfzellaro::SpinEditProc, 0, self);
  SetWindowSubclass(UpDown1, &Tfzellaro::UpDownProc, 0, self);
  SetWindowSubclass(Memo1, &Tfzellaro::MemoProc, 0, self);
  lastFocus_ = Checkbox1;
}

void Tfzellaro::LayoutControls() {
  font_ =
      TGdiObject<HFONT>(CreateFontW(-Scaled(layout::FontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, Widen(layout::FontFace).c_str()));
  const auto place = [this](HWND control, const layout::TRect& rect) {
    MoveWindow(control, Scaled(rect.Left), Scaled(rect.Top),
               Scaled(rect.Left + rect.Width) - Scaled(rect.Left),
               Scaled(rect.Top + rect.Height) - Scaled(rect.Top), TRUE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
  };
  place(Panel1, layout::Panel1);
  place(PBox, layout::PBox);
  place(Label1, layout::Label1);
  place(Button2, layout::Button2);
  place(Memo1, layout::Memo1);
  place(Button1, layout::Button1);
  place(Checkbox1, layout::Checkbox1);
  place(SpinEdit1, layout::SpinEdit1);
  RECT field;
  GetClientRect(SpinEdit1, &field);
  MapWindowPoints(SpinEdit1, Panel1, reinterpret_cast<POINT*>(&field), 2);
  const int arrowsWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
  MoveWindow(UpDown1, field.right - arrowsWidth, field.top, arrowsWidth, field.bottom - field.top, TRUE);
  SetWindowPos(UpDown1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(SpinEdit1, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, arrowsWidth));
  const int margin = Scaled(layout::Memo1TextMargin);
  SendMessageW(Memo1, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  RECT text;
  SendMessageW(Memo1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  text.top += margin;
  SendMessageW(Memo1, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));

  RECT frame{0, 0, layout::ClientWidth, layout::ClientHeight};
  frame.right = Scaled(frame.right);
  frame.bottom = Scaled(frame.bottom);
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi_));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(Handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const layout::TRect placed =
      layout::CentredOn({work.left, work.top, work.right - work.left, work.bottom - work.top}, width, height);
  SetWindowPos(Handle, nullptr, placed.Left, placed.Top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Tfzellaro::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tfzellaro* self = OwnerOnCreate<Tfzellaro>(window, message, lParam);
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCCREATE) {
    self->Handle = window;
  }
  const LRESULT result = self->FormMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    self->Handle = nullptr;
  }
  return result;
}

LRESULT Tfzellaro::FormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      dpi_ = static_cast<int>(GetDpiForWindow(Handle));
      FormCreate();
      CreateControls();
      LayoutControls();
      return 0;
    // A window started behind another one may never be activated; the first board comes anyway.
    case WM_SHOWWINDOW:
      if (wParam != FALSE) {
        FormShow();
      } else {
        SpinRepeatEnd();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SpinRepeatEnd();
        if (const HWND focus = GetFocus(); focus != nullptr && IsChild(Handle, focus)) {
          lastFocus_ = focus;
        }
      } else {
        SetFocus(lastFocus_ != nullptr ? lastFocus_ : Checkbox1);
        FormActivate();
      }
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDM_MP1: CloseClick(); return 0;
        case IDM_MP2:
        case kIdButton2: Button2Click(); return 0;
        case kIdButton1: Button1Click(); return 0;
        case kIdCheckbox1:
          if (HIWORD(wParam) == BN_CLICKED) {
            Checkbox1Click();
          }
          return 0;
        case kIdSpinEdit1:
          if (HIWORD(wParam) == EN_CHANGE) {
            SpinEdit1Change();
          }
          return 0;
        default: return 0;
      }
    case WM_NOTIFY:
      if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
          header->hwndFrom == UpDown1 && header->code == UDN_DELTAPOS) {
        if (!arrowPressing_) {
          SpinEdit1Step(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        }
        return TRUE;  // the control's own position stays where it is
      }
      return 0;
    case kCongratulateMessage: ShowCongratulation(); return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      LayoutControls();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      FormDestroy();
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcW(Handle, message, wParam, lParam);
  }
}

LRESULT CALLBACK Tfzellaro::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tfzellaro* self = OwnerOnCreate<Tfzellaro>(window, message, lParam);
  if (self != nullptr && message == WM_NCCREATE) {
    self->Panel1 = window;
  }
  return self != nullptr ? self->PanelMessage(message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Tfzellaro::PanelMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(Panel1, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, panelBrush_.Get());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      if (reinterpret_cast<HWND>(lParam) != SpinEdit1) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, ToColorRef(layout::PanelGrey));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(panelBrush_.Get());
      }
      return DefWindowProcW(Panel1, message, wParam, lParam);
    case WM_COMMAND:
    case WM_NOTIFY: return FormMessage(message, wParam, lParam);
    default: return DefWindowProcW(Panel1, message, wParam, lParam);
  }
}

LRESULT CALLBACK Tfzellaro::PaintBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tfzellaro* self = OwnerOnCreate<Tfzellaro>(window, message, lParam);
  if (self != nullptr && message == WM_NCCREATE) {
    self->PBox = window;
  }
  return self != nullptr ? self->PaintBoxMessage(message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Tfzellaro::PaintBoxMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PBoxPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
      PBoxMouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return message == WM_XBUTTONDOWN || message == WM_XBUTTONDBLCLK ? TRUE : 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
      std::optional<session::TBoardKey> key;
      switch (session::IsBare(HeldModifiers()) ? wParam : 0) {
        case VK_LEFT: key = session::TBoardKey::Left; break;
        case VK_RIGHT: key = session::TBoardKey::Right; break;
        case VK_UP: key = session::TBoardKey::Up; break;
        case VK_DOWN: key = session::TBoardKey::Down; break;
        case VK_SPACE: key = session::TBoardKey::Press; break;
        default: break;
      }
      if (key && session_) {
        PBoxKey(*key);
        return 0;
      }
      return DefWindowProcW(PBox, message, wParam, lParam);
    }
    // No digit is typed into the board; a few letters read it aloud. Ctrl's letters arrive as
    // control characters and Alt's as WM_SYSCHAR, so only plain and shifted ones get here; above
    // 0xD7FF a character may be half of a pair, and no reading key is there.
    case WM_CHAR:
      if (wParam >= 0x20 && wParam < 0xD800 && session_) {
        Do(session_->BoardLetter(Narrow(std::wstring(1, static_cast<wchar_t>(wParam)))));
      }
      return 0;
    case WM_SETFOCUS: PBoxFocus(true); return 0;
    case WM_KILLFOCUS: PBoxFocus(false); return 0;
    case WM_GETOBJECT:
      if (static_cast<LONG>(lParam) == OBJID_CLIENT && session_) {
        if (accessible_ == nullptr) {
          accessible_ = new TBoardAccessible(
              PBox, session_.get(), [this](TCell cell) { PBoxPress(cell); },
              [this](TCell cell) { PBoxFocusCell(cell); });
        }
        return LresultFromObject(IID_IAccessible, wParam, accessible_);
      }
      return DefWindowProcW(PBox, message, wParam, lParam);
    default: return DefWindowProcW(PBox, message, wParam, lParam);
  }
}

// Nothing can be typed, pasted or cut into the size selector; Delete and Backspace still work.
LRESULT CALLBACK Tfzellaro::SpinEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR /*id*/, DWORD_PTR self) {
  auto* form = reinterpret_cast<Tfzellaro*>(self);
  const auto refuse = [](session::TTextSource source) {
    if (session::RefusalBeeps(source)) {
      MessageBeep(MB_OK);
    }
    return LRESULT{0};
  };
  const auto selector = [form](session::TSelectorInput input) {
    if (const int steps = session::SelectorSteps(input, HeldModifiers()); steps != 0) {
      form->SpinEdit1Step(steps);
    }
    return LRESULT{0};
  };
  switch (message) {
    case WM_CHAR:
      if (wParam >= 0x20) {
        return refuse(session::TTextSource::Typed);
      }
      // Backspace, and Ctrl+A and Ctrl+C, which change nothing; the rest (Ctrl+V, Ctrl+X,
      // line breaks) would.
      if (wParam == 0x08 || wParam == 0x01 || wParam == 0x03) {
        break;
      }
      return 0;
    // Text the program sets is taken as it is; only what the player does is filtered.
    case WM_SETTEXT: form->spinTaken_ = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L""; break;
    case WM_PASTE: return refuse(session::TTextSource::Pasted);
    case WM_CUT: return refuse(session::TTextSource::Cut);
    // An input method's result; what still gets in is put back on EN_CHANGE.
    case WM_IME_CHAR: return refuse(session::TTextSource::Composed);
    case WM_MOUSEWHEEL:
      return selector(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? session::TSelectorInput::WheelUp
                                                         : session::TSelectorInput::WheelDown);
    case WM_KEYDOWN:
      // The edit pastes on Shift+Insert and cuts on Shift+Delete without a WM_PASTE or WM_CUT.
      if ((wParam == VK_INSERT || wParam == VK_DELETE) && ShiftDown()) {
        return refuse(wParam == VK_INSERT ? session::TTextSource::Pasted : session::TTextSource::Cut);
      }
      switch (wParam) {
        case VK_UP: return selector(session::TSelectorInput::Up);
        case VK_DOWN: return selector(session::TSelectorInput::Down);
        case VK_PRIOR: return selector(session::TSelectorInput::PageUp);
        case VK_NEXT: return selector(session::TSelectorInput::PageDown);
        default: break;
      }
      break;
    default: break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// A held arrow repeats by the game's rule; the control's own timers, which repeat at other
// rates and speed up, are kept from it.
LRESULT CALLBACK Tfzellaro::UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR self) {
  auto* form = reinterpret_cast<Tfzellaro*>(self);
  const auto upperHalf = [window](POINT point) {
    RECT client;
    GetClientRect(window, &client);
    return point.y < (client.top + client.bottom) / 2;
  };
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      form->arrowPressing_ = true;
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      form->arrowPressing_ = false;
      form->heldUpper_ = upperHalf({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      form->SpinRepeatFollow(form->spinRepeat_.Press(form->heldUpper_ ? 1 : -1));
      return result;
    }
    case WM_TIMER:
      if (wParam == kSpinRepeatTimer && form->spinRepeat_.Held()) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(window, &cursor);
        RECT client;
        GetClientRect(window, &client);
        form->spinRepeat_.PointerOver(PtInRect(&client, cursor) != 0 &&
                                      upperHalf(cursor) == form->heldUpper_);
        form->SpinRepeatFollow(form->spinRepeat_.Tick());
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: form->SpinRepeatEnd(); break;
    default: break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// The rules text stays editable, but on its lines: no line break can be typed or pasted.
LRESULT CALLBACK Tfzellaro::MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                     DWORD_PTR /*self*/) {
  switch (message) {
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L'\n') {
        return 0;
      }
      break;
    case WM_PASTE: PasteOnOneLine(window); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_INSERT && ShiftDown() && GetKeyState(VK_CONTROL) >= 0) {
        PasteOnOneLine(window);
        return 0;
      }
      break;
    default: break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace zellaro::win
