#include "win/Uzellaro.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string_view>
#include <utility>

#include "session/SizeSelector.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "win/WideText.h"

namespace zellaro::win {

namespace {

namespace layout = session::layout;
namespace texts = session::texts;

constexpr wchar_t kFormClass[] = L"Tfzellaro";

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
  kIdSpinEdit1Name,
};

// Shows the congratulation once the drawing that asked for it is on the screen.
constexpr UINT kCongratulateMessage = WM_APP + 1;
// UpDownProc tells the game's repeat timer from the control's own timers by this id, so it must
// differ from theirs.
constexpr UINT_PTR kSpinRepeatTimer = 0x5A11;
// The up-down control steps from a position it never reaches the end of; the shown text is
// what counts, and every change of it is made here.
constexpr int kUpDownMiddle = 50;

// Without a sizing border or maximize box the client size changes only through layout code.
// WS_CLIPCHILDREN keeps the white background from being painted over the panel and the board,
// which would flicker.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Lets dialog navigation with Tab descend into child windows; Panel1 carries the same style for
// its own controls.
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// RGB puts red in the lowest byte, so red 1, green 2, blue 3 becomes 0x00030201.
COLORREF ToColorRef(view::TColor color) {
  return RGB(color.R, color.G, color.B);
}

// The modifiers held with the key being handled, as the session reads them.
session::TModifiers HeldModifiers() {
  return {.Shift = GetKeyState(VK_SHIFT) < 0,
          .Ctrl = GetKeyState(VK_CONTROL) < 0,
          .Alt = GetKeyState(VK_MENU) < 0,
          .Meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
}

constexpr std::pair<WPARAM, session::TKey> kKeys[] = {
    {VK_RETURN, session::TKey::Enter},   {VK_ESCAPE, session::TKey::Escape},
    {VK_TAB, session::TKey::Tab},        {VK_LEFT, session::TKey::Left},
    {VK_RIGHT, session::TKey::Right},    {VK_UP, session::TKey::Up},
    {VK_DOWN, session::TKey::Down},      {VK_PRIOR, session::TKey::PageUp},
    {VK_NEXT, session::TKey::PageDown},  {VK_HOME, session::TKey::Home},
    {VK_END, session::TKey::End},        {VK_SPACE, session::TKey::Space},
    {VK_BACK, session::TKey::Backspace}, {VK_DELETE, session::TKey::Delete},
    {VK_INSERT, session::TKey::Insert}};

session::TKey KeyOf(WPARAM key) {
  for (const auto& [vk, ours] : kKeys) {
    if (vk == key) {
      return ours;
    }
  }
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ? session::TKey::Character
                                                                  : session::TKey::Other;
}

// The clipboard's text, or nothing.
std::string ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) {
    return {};
  }
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return Narrow(text);
}

// The button a press message is of, if it is one.
std::optional<session::TButton> PressedButton(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return session::TButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return session::TButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return session::TButton::Middle;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: return session::TButton::Other;
    default: return std::nullopt;
  }
}

// The window whose congratulation is open: the box's presses are told to it.
thread_local Tfzellaro* boxOwner = nullptr;

// A character message's text; above 0xD7FF a character may be half of a pair, which the window
// never needs.
std::string CharacterText(WPARAM character) {
  return character < 0xD800 ? Narrow(std::wstring(1, static_cast<wchar_t>(character))) : std::string();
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
  // A class's own brush goes with the class.
  form.hbrBackground = CreateSolidBrush(ToColorRef(view::clWhite));
  form.lpszClassName = kFormClass;
  if (RegisterClassExW(&form) == 0) {
    DeleteObject(form.hbrBackground);
    return false;
  }
  return RegisterControlClasses(instance, form.hCursor);
}

Tfzellaro::Tfzellaro(HINSTANCE instance, std::optional<std::uint64_t> seed)
    : instance_(instance), seed_(seed) {
  CreateWindowExW(kFormExStyle, kFormClass, Widen(texts::Title).c_str(), kFormStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, layout::ClientWidth, layout::ClientHeight, nullptr, nullptr, instance, this);
}

Tfzellaro::~Tfzellaro() {
  // A form the player has closed has already cleared Handle. Otherwise DestroyWindow sends
  // WM_DESTROY synchronously, while the members FormDestroy needs still exist.
  if (Handle != nullptr) {
    DestroyWindow(Handle);
  }
}

void Tfzellaro::Show(int showCommand) const {
  ShowWindow(Handle, showCommand);
  // Paints at once instead of waiting for the message loop to run dry.
  UpdateWindow(Handle);
}

bool Tfzellaro::PreTranslate(MSG& message) {
  if (Handle == nullptr || !window_ || (message.hwnd != Handle && !IsChild(Handle, message.hwnd))) {
    return false;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
    return false;
  }
  session::TInput key = session::MakeInput(ControlOf(message.hwnd), session::TInputKind::Key);
  key.Key = KeyOf(message.wParam);
  key.Character = key.Key == session::TKey::Character ? static_cast<char>(message.wParam) : char{0};
  key.Held = HeldModifiers();
  if (key.Control == session::TControl::Selector) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(SpinEdit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    key.SelectionStart = static_cast<int>(start);
    key.SelectionEnd = static_cast<int>(end);
  }
  // Handled, the key never becomes a character either.
  return Send(key).Handled;
}

int Tfzellaro::Scaled(int pixels) const {
  return ScaleToDpi(pixels, dpi_);
}

std::string Tfzellaro::TextOf(HWND control) const {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

session::TControl Tfzellaro::ControlOf(HWND window) const {
  using session::TControl;
  for (const TControl control : {TControl::Board, TControl::Selector, TControl::SelectorUp, TControl::NewGame,
                                 TControl::Hint, TControl::Highlight, TControl::Rules}) {
    if (window != nullptr && window == WindowOf(control)) {
      return control;
    }
  }
  if (window != nullptr && window == Label1) {
    return TControl::Label;
  }
  if (window != nullptr && window == Panel1) {
    return TControl::Panel;
  }
  return window == Handle || IsChild(Handle, window) ? TControl::Window : TControl::None;
}

HWND Tfzellaro::WindowOf(session::TControl control) const {
  using session::TControl;
  switch (control) {
    case TControl::Board: return PBox;
    case TControl::Selector: return SpinEdit1;
    case TControl::SelectorUp:
    case TControl::SelectorDown: return UpDown1;
    case TControl::NewGame: return Button2;
    case TControl::Hint: return Button1;
    case TControl::Highlight: return Checkbox1;
    case TControl::Rules: return Memo1;
    default: return nullptr;
  }
}

// ---- Handlers ----

void Tfzellaro::FormCreate() {
  window_ = std::make_unique<session::TWindow>(seed_);
}

void Tfzellaro::FormDestroy() {
  if (memoDrop_ != nullptr) {
    RevokeDragDrop(Memo1);
    memoDrop_->Release();
    memoDrop_ = nullptr;
  }
  if (oleReady_) {
    OleUninitialize();
    oleReady_ = false;
  }
  // A screen reader may keep the board's object; from now on it answers that it is gone.
  if (accessible_ != nullptr) {
    accessible_->Detach();
    accessible_->Release();
    accessible_ = nullptr;
  }
  window_.reset();
}

void Tfzellaro::Button2Click() {
  Send(session::MakeInput(session::TControl::NewGame, session::TInputKind::Activate));
}

void Tfzellaro::CloseClick() {
  // Takes the same path as the title bar's close button: the default handling destroys the window,
  // so the session is gone when this returns.
  SendMessageW(Handle, WM_CLOSE, 0, 0);
}

void Tfzellaro::Button1Click() {
  Send(session::MakeInput(session::TControl::Hint, session::TInputKind::Activate));
}

void Tfzellaro::Checkbox1Click() {
  Send(session::MakeInput(session::TControl::Highlight, session::TInputKind::Activate));
}

void Tfzellaro::PBoxPaint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(PBox, &paint);
  const TAreaSize size = AreaOf(PBox, dpi_);
  GdiPaintArea area(dc, size.Width, size.Height, dpi_);
  if (window_) {
    window_->Render(area);
  }
  EndPaint(PBox, &paint);
}

session::TAnswer Tfzellaro::Send(const session::TInput& input) {
  if (!window_ || ended_) {
    return {};
  }
  const session::TAnswer answer = window_->Handle(input);
  ended_ = answer.End;
  if (answerWatcher_) {
    answerWatcher_(input, answer);
  }
  Apply(answer);
  return answer;
}

void Tfzellaro::Apply(const session::TAnswer& answer) {
  // A screen reader speaks an alert's object wherever the focus is.
  if (answer.Announce) {
    SetWindowTextW(Announcer, Widen(*answer.Announce).c_str());
    NotifyWinEvent(EVENT_SYSTEM_ALERT, Announcer, OBJID_CLIENT, CHILDID_SELF);
  }
  if (answer.SelectorText) {
    if (TextOf(SpinEdit1) != *answer.SelectorText) {
      SetWindowTextW(SpinEdit1, Widen(*answer.SelectorText).c_str());
    }
    const auto caret =
        static_cast<WPARAM>(answer.Caret.value_or(static_cast<int>(answer.SelectorText->size())));
    SendMessageW(SpinEdit1, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  }
  // What the rules take of a paste or a drop, at their selection.
  if (answer.Insert) {
    SendMessageW(Memo1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(*answer.Insert).c_str()));
  }
  if (answer.Checked) {
    SendMessageW(Checkbox1, BM_SETCHECK, *answer.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (answer.Beep) {
    MessageBeep(MB_OK);
  }
  if (answer.StopTimer) {
    KillTimer(UpDown1, kSpinRepeatTimer);
  }
  if (answer.TimerMs) {
    SetTimer(UpDown1, kSpinRepeatTimer, static_cast<UINT>(*answer.TimerMs), nullptr);
  }
  if (answer.Redraw) {
    InvalidateRect(PBox, nullptr, FALSE);
    UpdateWindow(PBox);
  }
  NotifyCells(answer);
  // SetFocus would activate a window shown behind others; its activation brings the focus.
  if (answer.Focus && GetActiveWindow() == Handle) {
    if (const HWND control = WindowOf(*answer.Focus); control != nullptr && GetFocus() != control) {
      SetFocus(control);
    }
    if (answer.SelectAll) {
      SendMessageW(SpinEdit1, EM_SETSEL, 0, -1);
    }
  }
  if (answer.AfterPaint) {
    PostMessageW(Handle, kCongratulateMessage, 0, 0);
  }
  if (answer.Congratulate) {
    ShowCongratulation();
  }
  if (answer.End) {
    CloseClick();
  }
}

void Tfzellaro::NotifyCells(const session::TAnswer& answer) {
  const int n = window_ ? window_->Game().BoardSize : 0;
  if (!IsBoardSize(n)) {
    return;
  }
  for (const TCell cell : answer.Renamed) {
    // The step's new entry is announced: a screen reader would read the focused cell's whole new
    // name as well.
    if (answer.Stepped && cell == *answer.Stepped) {
      continue;
    }
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, PBox, OBJID_CLIENT, TBoardAccessible::ChildId(cell, n));
  }
  if (answer.NewBoard) {
    NotifyWinEvent(EVENT_OBJECT_REORDER, PBox, OBJID_CLIENT, CHILDID_SELF);
  }
  if (answer.FocusedCell) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, PBox, OBJID_CLIENT, TBoardAccessible::ChildId(*answer.FocusedCell, n));
  }
}

// The box's own loop takes its messages; a hook on this thread sees each press it takes.
LRESULT CALLBACK Tfzellaro::BoxMessageHook(int code, WPARAM removed, LPARAM messagePointer) {
  const auto* message = reinterpret_cast<const MSG*>(messagePointer);
  if (code == HC_ACTION && removed == PM_REMOVE && boxOwner != nullptr && boxOwner->Handle != nullptr &&
      GetWindow(GetAncestor(message->hwnd, GA_ROOT), GW_OWNER) == boxOwner->Handle) {
    if (const std::optional<session::TButton> button = PressedButton(message->message)) {
      session::TInput press =
          session::MakeInput(session::TControl::Congratulation, session::TInputKind::Press);
      press.Button = *button;
      boxOwner->Send(press);
    }
  }
  return CallNextHookEx(nullptr, code, removed, messagePointer);
}

void Tfzellaro::ShowCongratulation() {
  // Presses inside the box reach the window, as on the other frontends; the box goes on as it
  // does.
  Tfzellaro* const outer = std::exchange(boxOwner, this);
  const HHOOK hook =
      SetWindowsHookExW(WH_GETMESSAGE, &Tfzellaro::BoxMessageHook, nullptr, GetCurrentThreadId());
  MessageBoxW(Handle, Widen(texts::Congratulation).c_str(), Widen(texts::Title).c_str(), MB_OK);
  if (hook != nullptr) {
    UnhookWindowsHookEx(hook);
  }
  boxOwner = outer;
  // The box's loop runs the window's messages too, and another program may close the window
  // meanwhile (taskkill sends WM_CLOSE): then the game has gone with it.
  Send(session::MakeInput(session::TControl::Congratulation, session::TInputKind::Closed));
}

session::TControl Tfzellaro::ArrowAt(POINT point) const {
  RECT client;
  GetClientRect(UpDown1, &client);
  if (PtInRect(&client, point) == 0) {
    return session::TControl::None;
  }
  return point.y < (client.top + client.bottom) / 2 ? session::TControl::SelectorUp
                                                    : session::TControl::SelectorDown;
}

// The label lets the pointer through to the panel: a press there is the label's all the same.
session::TControl Tfzellaro::PanelPartAt(POINT point) const {
  RECT label;
  GetWindowRect(Label1, &label);
  MapWindowPoints(nullptr, Panel1, reinterpret_cast<POINT*>(&label), 2);
  return PtInRect(&label, point) != 0 ? session::TControl::Label : session::TControl::Panel;
}

// ---- Window and controls ----

void Tfzellaro::CreateControls() {
  const auto create = [this](HWND parent, DWORD exStyle, const wchar_t* className, const std::wstring& text,
                             DWORD style, int id) {
    return CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  };
  panel_ = std::make_unique<TPanel>(Handle, instance_, ToColorRef(layout::PanelGrey));
  panel_->OnNotify = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return FormMessage(message, wParam, lParam);
  };
  Panel1 = panel_->Handle;
  panel_->OnInput = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    Translate(Panel1, message, wParam, lParam);
  };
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
  Label1 = create(Panel1, 0, WC_STATICW, Widen(texts::SizeLabel), SS_LEFTNOWORDWRAP, kIdLabel1);
  // The shown label is the board's name too; the field's own name sits right before it, of no
  // size, where assistive technology takes a field's name from.
  create(Panel1, 0, WC_STATICW, Widen(texts::SizeFieldName), SS_LEFTNOWORDWRAP, kIdSpinEdit1Name);
  // The arrows sit inside the field's border, as one 49 x 23 control.
  SpinEdit1 = create(Panel1, WS_EX_CLIENTEDGE, WC_EDITW, Widen(window_->SelectorText()),
                     ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_CLIPSIBLINGS, kIdSpinEdit1);
  panel_->OwnColours = SpinEdit1;
  UpDown1 = create(Panel1, 0, UPDOWN_CLASSW, L"", UDS_NOTHOUSANDS | WS_CLIPSIBLINGS, kIdUpDown1);
  SendMessageW(UpDown1, UDM_SETBUDDY, reinterpret_cast<WPARAM>(SpinEdit1), 0);
  // After the panel's controls in the tab order; a click does not focus it.
  paintBox_ = std::make_unique<TPaintBox>(Handle, instance_, kIdPBox);
  PBox = paintBox_->Handle;
  paintBox_->OnPaint = [this] { PBoxPaint(); };
  paintBox_->OnGetObject = [this](WPARAM wParam) { return BoardObject(wParam); };
  paintBox_->OnInput = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return Translate(PBox, message, wParam, lParam);
  };
  // Shown, but of no size: a screen reader may pass over what a hidden window sends.
  Announcer = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 0, 0, 0,
                              Handle, nullptr, instance_, nullptr);

  SendMessageW(UpDown1, UDM_SETRANGE32, 0, 2 * kUpDownMiddle);
  SendMessageW(UpDown1, UDM_SETPOS32, 0, kUpDownMiddle);
  UDACCEL oneStep{0, 1};
  SendMessageW(UpDown1, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&oneStep));
  // Text dragged onto the rules goes in as the window says, at the point of the drop.
  oleReady_ = SUCCEEDED(OleInitialize(nullptr));
  if (oleReady_) {
    memoDrop_ = new TTextDrop([this](const std::wstring& text, POINT at) { DropOnRules(text, at); });
    if (FAILED(RegisterDragDrop(Memo1, memoDrop_))) {
      memoDrop_->Release();
      memoDrop_ = nullptr;
    }
  }
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  // Their focus too: buttons tell of it only with BS_NOTIFY, which turns a quick second click
  // into a double click instead of a click.
  for (const HWND control : {SpinEdit1, UpDown1, Memo1, Button2, Button1, Checkbox1}) {
    SetWindowSubclass(control, &Tfzellaro::ControlProc, 0, self);
  }
}

void Tfzellaro::LayoutControls() {
  // A negative height asks for the character height; a positive one would include the internal
  // leading and give smaller letters.
  font_ =
      TGdiObject<HFONT>(CreateFontW(-Scaled(layout::FontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, Widen(layout::FontFace).c_str()));
  const auto place = [this](HWND control, const layout::TRect& rect) {
    // The edges are scaled, not the width, so that neighbours keep touching after rounding. At 150
    // percent with halves rounded up, left 5 and width 5 give edges 8 and 15, so width 7; a width
    // scaled alone would be 8 and reach to 16.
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
  // The client area lies inside the field's border. As two points it is mapped to panel
  // coordinates, since the arrows are a child of Panel1 and not of the field. If it ends at 47 and
  // the arrows are 17 wide, they start at 30.
  GetClientRect(SpinEdit1, &field);
  MapWindowPoints(SpinEdit1, Panel1, reinterpret_cast<POINT*>(&field), 2);
  const int arrowsWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
  MoveWindow(UpDown1, field.right - arrowsWidth, field.top, arrowsWidth, field.bottom - field.top, TRUE);
  // The arrows were created after the field and so lie below it. On top, with WS_CLIPSIBLINGS on
  // both, they are not painted over by the field.
  SetWindowPos(UpDown1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Keeps the text from running under the arrows.
  SendMessageW(SpinEdit1, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, arrowsWidth));
  const int margin = Scaled(layout::Memo1TextMargin);
  SendMessageW(Memo1, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  RECT text;
  // Margins exist only for left and right, so the space above the text comes from moving the
  // formatting rectangle's top. It is read after the placement and the margins, which shape it.
  SendMessageW(Memo1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  text.top += margin;
  SendMessageW(Memo1, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));

  RECT frame{0, 0, layout::ClientWidth, layout::ClientHeight};
  frame.right = Scaled(frame.right);
  frame.bottom = Scaled(frame.bottom);
  // Grows the client rectangle outwards by the frame, so left and top become negative and the size
  // must be taken as a difference. The styles must be those the form was created with.
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi_));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The work area leaves out the taskbar. Its origin need not be 0, 0 on a second monitor, so it
  // is passed on with the size.
  GetMonitorInfoW(MonitorFromWindow(Handle, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const layout::TRect placed =
      layout::CentredOn({work.left, work.top, work.right - work.left, work.bottom - work.top}, width, height);
  SetWindowPos(Handle, nullptr, placed.Left, placed.Top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Tfzellaro::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Tfzellaro* self = OwnerOnCreate<Tfzellaro>(window, message, lParam);
  // An overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE, when there is no object yet.
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCCREATE) {
    // Set before FormMessage runs, because that uses Handle for its default handling and in
    // WM_CREATE.
    self->Handle = window;
  }
  const LRESULT result = self->FormMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the window's last message. Clearing Handle after it stops PreTranslate and
    // the destructor from using a dead window.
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
      Send(session::MakeInput(session::TControl::Window,
                              wParam != FALSE ? session::TInputKind::Shown : session::TInputKind::Hidden));
      return 0;
    // The answer puts the focus back where the window keeps it; left to itself, the system would
    // give it to the window, which is no control.
    case WM_ACTIVATE:
      Send(session::MakeInput(session::TControl::Window, LOWORD(wParam) == WA_INACTIVE
                                                             ? session::TInputKind::Inactive
                                                             : session::TInputKind::Active));
      return 0;
    case WM_COMMAND: {
      switch (LOWORD(wParam)) {
        case kIdButton2:
          if (HIWORD(wParam) == BN_CLICKED) {
            Button2Click();
          }
          return 0;
        case kIdButton1:
          if (HIWORD(wParam) == BN_CLICKED) {
            Button1Click();
          }
          return 0;
        case kIdCheckbox1:
          if (HIWORD(wParam) == BN_CLICKED) {
            Checkbox1Click();
          }
          return 0;
        // Whatever got into the field past the keys (an input method's text, above all) is the
        // window's to keep or put back.
        case kIdSpinEdit1:
          if (HIWORD(wParam) == EN_CHANGE) {
            session::TInput edit = session::MakeInput(session::TControl::Selector, session::TInputKind::Edit);
            edit.Source = session::TEditSource::Control;
            edit.Text = TextOf(SpinEdit1);
            Send(edit);
          }
          return 0;
        default: return 0;
      }
    }
    // The up-down control never steps: its presses are the window's.
    case WM_NOTIFY:
      if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
          header->hwndFrom == UpDown1 && header->code == UDN_DELTAPOS) {
        return TRUE;
      }
      return 0;
    case kCongratulateMessage:
      Send(session::MakeInput(session::TControl::Window, session::TInputKind::Painted));
      return 0;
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

void Tfzellaro::DropOnRules(const std::wstring& text, POINT at) {
  ScreenToClient(Memo1, &at);
  const auto index =
      static_cast<WPARAM>(LOWORD(SendMessageW(Memo1, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y))));
  SendMessageW(Memo1, EM_SETSEL, index, static_cast<LPARAM>(index));
  session::TInput input = session::MakeInput(session::TControl::Rules, session::TInputKind::Edit);
  input.Source = session::TEditSource::Dropped;
  input.Text = Narrow(text);
  Send(input);
}

// The board for assistive technology, made when first asked for.
std::optional<LRESULT> Tfzellaro::BoardObject(WPARAM wParam) {
  if (!window_) {
    return std::nullopt;
  }
  if (accessible_ == nullptr) {
    const auto cellInput = [this](session::TInputKind kind) {
      return [this, kind](TCell cell) {
        session::TInput input = session::MakeInput(session::TControl::Board, kind);
        input.Cell = cell;
        Send(input);
      };
    };
    accessible_ = new TBoardAccessible(PBox, &window_->Session(), cellInput(session::TInputKind::CellPress),
                                       cellInput(session::TInputKind::CellFocus));
  }
  return LresultFromObject(IID_IAccessible, wParam, accessible_);
}

// The controls' own messages that are input: characters, the edits' paste and cut, an input
// method's text, the wheel, the pointer's buttons and moves, the focus, and the repeat's timer.
LRESULT CALLBACK Tfzellaro::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR self) {
  const std::optional<LRESULT> done =
      reinterpret_cast<Tfzellaro*>(self)->Translate(window, message, wParam, lParam);
  return done ? *done : DefSubclassProc(window, message, wParam, lParam);
}

// The arrows' own handling of a button, which draws them and holds the pointer, without the
// selection of the field's text that comes with it: the caret stays where the window put it.
void Tfzellaro::ArrowDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(SpinEdit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  DefSubclassProc(window, message, wParam, lParam);
  SendMessageW(SpinEdit1, EM_SETSEL, start, static_cast<LPARAM>(end));
}

std::optional<LRESULT> Tfzellaro::Translate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using session::TInputKind;
  const session::TControl control = ControlOf(window);
  const bool arrows = window == UpDown1;
  const auto send = [&](const session::TInput& input) {
    return Send(input).Handled ? std::optional<LRESULT>(0) : std::nullopt;
  };
  const auto edit = [&](session::TEditSource source, std::string text) {
    session::TInput input = session::MakeInput(control, TInputKind::Edit);
    input.Source = source;
    input.Text = std::move(text);
    return send(input);
  };
  const auto pointer = [&](TInputKind kind, session::TButton button, POINT at) {
    session::TInput input = session::MakeInput(arrows             ? ArrowAt(at)
                                               : window == Panel1 ? PanelPartAt(at)
                                                                  : control,
                                               kind);
    input.Button = button;
    // On the board: the area as the paint handler gives it, the position as finely as it is known.
    if (control == session::TControl::Board) {
      const TAreaSize size = AreaOf(window, dpi_);
      input.X = FromDpi(at.x, dpi_);
      input.Y = FromDpi(at.y, dpi_);
      input.Width = size.Width;
      input.Height = size.Height;
    }
    // The arrows draw themselves pressed once the window has answered, so that the focus their
    // press brings is the answer's; they never step on their own.
    const std::optional<LRESULT> done = send(input);
    if (arrows && kind == TInputKind::Press) {
      ArrowDefault(window, message, wParam, lParam);
    }
    return arrows && kind == TInputKind::Press ? std::optional<LRESULT>(0) : done;
  };
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CHAR: {
      session::TInput text = session::MakeInput(control, TInputKind::Text);
      text.Text = CharacterText(wParam);
      text.Held = HeldModifiers();
      return send(text);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Send(session::MakeInput(control, message == WM_SETFOCUS ? TInputKind::FocusIn : TInputKind::FocusOut));
      return std::nullopt;
    // An edit pastes on Shift+Insert without a WM_PASTE.
    case WM_KEYDOWN:
      if (window == Memo1 && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
          GetKeyState(VK_CONTROL) >= 0) {
        return edit(session::TEditSource::Pasted, ClipboardText(window)).value_or(0);
      }
      return std::nullopt;
    // The edits' menu would paste and cut beside the keys; neither the field nor the rules has one
    // on the other frontends.
    case WM_CONTEXTMENU: return 0;
    case WM_PASTE: return edit(session::TEditSource::Pasted, ClipboardText(window)).value_or(0);
    case WM_CUT: return edit(session::TEditSource::Cut, {});
    // An input method's result; a composition that ends with none may have taken the selection
    // with it all the same.
    // The result comes a character at a time; the window hears it whole, as on the other
    // frontends, and what it leaves goes in as the control would have taken it.
    case WM_IME_STARTCOMPOSITION: composed_.clear(); return std::nullopt;
    case WM_IME_CHAR: composed_ += CharacterText(wParam); return 0;
    case WM_IME_ENDCOMPOSITION: {
      const std::string text = std::exchange(composed_, std::string());
      if (!edit(session::TEditSource::Composed, text) && !text.empty()) {
        SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(text).c_str()));
      }
      return std::nullopt;
    }
    case WM_MOUSEWHEEL: {
      session::TInput wheel = session::MakeInput(control, TInputKind::Wheel);
      wheel.Delta = GET_WHEEL_DELTA_WPARAM(wParam);
      wheel.Held = HeldModifiers();
      return send(wheel);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return pointer(TInputKind::Press, session::TButton::Left, at);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return pointer(TInputKind::Press, session::TButton::Right, at);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return pointer(TInputKind::Press, session::TButton::Middle, at);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: pointer(TInputKind::Press, session::TButton::Other, at); return TRUE;
    case WM_LBUTTONUP:
      pointer(TInputKind::Release, session::TButton::Left, at);
      if (arrows) {
        ArrowDefault(window, message, wParam, lParam);
        return 0;
      }
      return std::nullopt;
    case WM_RBUTTONUP: pointer(TInputKind::Release, session::TButton::Right, at); return std::nullopt;
    case WM_MBUTTONUP: return pointer(TInputKind::Release, session::TButton::Middle, at);
    case WM_XBUTTONUP: pointer(TInputKind::Release, session::TButton::Other, at); return TRUE;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) != 0) {
        pointer(TInputKind::Move, session::TButton::Left, at);
      }
      return std::nullopt;
    // The capture went elsewhere: as good as let go.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: pointer(TInputKind::Release, session::TButton::Left, at); return std::nullopt;
    // Where the pointer is when the timer fires: a held button's moves may not come while it
    // stands still.
    case WM_TIMER:
      if (wParam != kSpinRepeatTimer) {
        return std::nullopt;
      }
      {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(window, &cursor);
        pointer(TInputKind::Move, session::TButton::Left, cursor);
      }
      Send(session::MakeInput(session::TControl::RepeatTimer, TInputKind::Tick));
      return 0;
    default: return std::nullopt;
  }
}

}  // namespace zellaro::win
