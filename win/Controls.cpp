/*
 * Supplies the window procedures behind the panel and the paint box, and the drop target for
 * dragged text. Creating a window passes the C++ object along; WM_NCCREATE stores it with the
 * window, Proc finds it again for later messages, and Message either answers or calls the callback
 * the owner has set. RegisterControlClasses has to succeed before a TPanel or TPaintBox is
 * constructed, or window creation fails and Handle stays null. A drag is judged once on entry, and
 * the text itself is fetched at the drop.
 */
#include "win/Controls.h"

#include <cwchar>
#include <utility>

namespace zellaro::win {

namespace {

constexpr wchar_t kPanelClass[] = L"TPanel";
constexpr wchar_t kPaintBoxClass[] = L"TPaintBox";

// The procedure's object from WM_NCCREATE on, with its handle; none once the window is gone.
template <class T>
T* Owner(HWND window, UINT message, LPARAM lParam) {
  T* self = OwnerOnCreate<T>(window, message, lParam);
  if (self != nullptr && message == WM_NCCREATE) {
    // Set here because the constructors ignore CreateWindowExW's result, and messages sent during
    // creation already reach Message, which works through Handle.
    self->Handle = window;
  }
  // The object is still returned, but with a null Handle, so Proc gives this last message to
  // DefWindowProcW instead of Message.
  if (self != nullptr && message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->Handle = nullptr;
  }
  return self;
}

}  // namespace

bool RegisterControlClasses(HINSTANCE instance, HCURSOR cursor) {
  // No background brush is set: both classes answer WM_ERASEBKGND themselves.
  WNDCLASSEXW panel{};
  panel.cbSize = sizeof(panel);
  panel.lpfnWndProc = &TPanel::Proc;
  panel.hInstance = instance;
  panel.hCursor = cursor;
  panel.lpszClassName = kPanelClass;
  // No CS_DBLCLKS: the second press of a double click arrives as a press and steps the cell again.
  WNDCLASSEXW paintBox = panel;
  paintBox.lpfnWndProc = &TPaintBox::Proc;
  paintBox.lpszClassName = kPaintBoxClass;
  return RegisterClassExW(&panel) != 0 && RegisterClassExW(&paintBox) != 0;
}

// ---- Panel ----

TPanel::TPanel(HWND parent, HINSTANCE instance, COLORREF colour)
    : colour_(colour), brush_(CreateSolidBrush(colour)) {
  // Created in the body, when the members are initialised: the handle stored during this call is
  // not overwritten, and the brush is ready for the first erase.
  CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                  parent, nullptr, instance, this);
}

LRESULT CALLBACK TPanel::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TPanel* self = Owner<TPanel>(window, message, lParam);
  return self != nullptr && self->Handle != nullptr ? self->Message(message, wParam, lParam)
                                                    : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TPanel::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(Handle, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Get());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      // The system paints the child's background with the returned brush, which brush_ still owns;
      // SetBkColor gives the same colour behind the letters.
      if (reinterpret_cast<HWND>(lParam) != OwnColours) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, colour_);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(brush_.Get());
      }
      return DefWindowProcW(Handle, message, wParam, lParam);
    case WM_COMMAND:
    // The result goes back to the child: the window's TRUE for UDN_DELTAPOS is what keeps the
    // arrows from stepping.
    case WM_NOTIFY: return OnNotify ? OnNotify(message, wParam, lParam) : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      if (OnInput) {
        OnInput(message, wParam, lParam);
      }
      return DefWindowProcW(Handle, message, wParam, lParam);
    default: return DefWindowProcW(Handle, message, wParam, lParam);
  }
}

// ---- Paint box ----

TPaintBox::TPaintBox(HWND parent, HINSTANCE instance, int id) {
  // For a child window the menu argument carries the control id.
  CreateWindowExW(0, kPaintBoxClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
}

LRESULT CALLBACK TPaintBox::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TPaintBox* self = Owner<TPaintBox>(window, message, lParam);
  return self != nullptr && self->Handle != nullptr ? self->Message(message, wParam, lParam)
                                                    : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TPaintBox::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // The callback must call BeginPaint and EndPaint: with 0 returned and the area still
      // invalid, WM_PAINT would keep coming.
      if (OnPaint) {
        OnPaint();
        return 0;
      }
      break;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    // Without these codes dialog navigation would use the arrow keys to move between controls; Tab
    // is not claimed and still moves the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETOBJECT:
      // Only the low 32 bits count: 0xFFFFFFFC, whether sign-extended to 64 bits or not, becomes
      // -4, which is OBJID_CLIENT.
      if (static_cast<LONG>(lParam) == OBJID_CLIENT && OnGetObject) {
        if (const std::optional<LRESULT> object = OnGetObject(wParam)) {
          return *object;
        }
      }
      break;
    default:
      if (OnInput) {
        // An engaged 0 is an answer and ends here; an empty optional means the default handling
        // follows.
        if (const std::optional<LRESULT> done = OnInput(message, wParam, lParam)) {
          return *done;
        }
      }
      break;
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

// ---- Text drop ----

namespace {

FORMATETC TextFormat() {
  return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

}  // namespace

HRESULT TTextDrop::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TTextDrop::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

// The count starts at 1 for the creator. RegisterDragDrop adds its own reference, making 2;
// RevokeDragDrop drops that one, and the owner's Release then reaches 0 and deletes. The count is
// returned from a local because the member is gone by then.
ULONG TTextDrop::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return static_cast<ULONG>(left);
}

HRESULT TTextDrop::DragEnter(IDataObject* data, DWORD /*keys*/, POINTL /*at*/, DWORD* effect) {
  FORMATETC format = TextFormat();
  // Remembered because DragOver is given no data object to ask.
  text_ = data != nullptr && data->QueryGetData(&format) == S_OK;
  *effect = text_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TTextDrop::DragOver(DWORD /*keys*/, POINTL /*at*/, DWORD* effect) {
  *effect = text_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TTextDrop::DragLeave() {
  text_ = false;
  return S_OK;
}

HRESULT TTextDrop::Drop(IDataObject* data, DWORD /*keys*/, POINTL at, DWORD* effect) {
  *effect = DROPEFFECT_NONE;
  // A drop ends the drag without a DragLeave, so the flag is cleared here too.
  text_ = false;
  FORMATETC format = TextFormat();
  STGMEDIUM medium{};
  if (data == nullptr || data->GetData(&format, &medium) != S_OK) {
    return S_OK;
  }
  std::wstring text;
  // The limit is in characters: a 10-byte block gives at most 5, and fewer if a zero comes
  // earlier.
  if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal)); chars != nullptr) {
    // At most the block's size: a drop's text need not end in a zero.
    text.assign(chars, wcsnlen(chars, GlobalSize(medium.hGlobal) / sizeof(wchar_t)));
    GlobalUnlock(medium.hGlobal);
  }
  // The text is already copied, so the medium can go before the callback runs.
  ReleaseStgMedium(&medium);
  *effect = DROPEFFECT_COPY;
  if (onDrop_) {
    onDrop_(text, POINT{at.x, at.y});
  }
  return S_OK;
}

}  // namespace zellaro::win
