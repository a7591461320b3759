#include "win/BoardAccessible.h"

#include <optional>
#include <utility>

#include "session/Texts.h"
#include "view/BoardView.h"
#include "win/WideText.h"
#include "win/surface/GdiPaintArea.h"

namespace zellaro::win {

namespace {

HRESULT Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT NoText(BSTR* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  return S_FALSE;
}

void Integer(VARIANT* out, LONG value) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

TBoardAccessible::TBoardAccessible(HWND board, const session::TSession* session,
                                   std::function<void(TCell)> press, std::function<void(TCell)> focus)
    : board_(board), session_(session), press_(std::move(press)), focus_(std::move(focus)) {}

void TBoardAccessible::Detach() {
  board_ = nullptr;
  session_ = nullptr;
  press_ = nullptr;
  focus_ = nullptr;
}

LONG TBoardAccessible::ChildId(TCell cell, int boardSize) {
  if (cell.X < 1 || cell.X > boardSize || cell.Y < 1 || cell.Y > boardSize) {
    return 0;
  }
  return (cell.Y - 1) * boardSize + cell.X;
}

TCell TBoardAccessible::CellOf(LONG childId) const {
  const int n = BoardSize();
  if (childId < 1 || childId > n * n) {
    return {0, 0};
  }
  return {static_cast<int>((childId - 1) % n) + 1, static_cast<int>((childId - 1) / n) + 1};
}

int TBoardAccessible::BoardSize() const {
  return session_ != nullptr && IsBoardSize(session_->Game().BoardSize) ? session_->Game().BoardSize : 0;
}

HRESULT TBoardAccessible::Resolve(const VARIANT& child, TCell* cell) const {
  if (session_ == nullptr) {
    return RPC_E_DISCONNECTED;
  }
  if (child.vt != VT_I4) {
    return E_INVALIDARG;
  }
  if (child.lVal == CHILDID_SELF) {
    return S_FALSE;
  }
  *cell = CellOf(child.lVal);
  return cell->X != 0 ? S_OK : E_INVALIDARG;
}

RECT TBoardAccessible::CellRect(TCell cell) const {
  const int dpi = static_cast<int>(GetDpiForWindow(board_));
  const TAreaSize size = AreaOf(board_, dpi);
  const auto square = session_->CellSquare(cell, size.Width, size.Height);
  if (!square) {
    return {};
  }
  RECT rect{ScaleToDpi(square->Left, dpi), ScaleToDpi(square->Top, dpi),
            ScaleToDpi(square->Left + square->Side, dpi), ScaleToDpi(square->Top + square->Side, dpi)};
  MapWindowPoints(board_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

HRESULT TBoardAccessible::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, IID_IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TBoardAccessible::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG TBoardAccessible::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) {
    delete this;
  }
  return static_cast<ULONG>(left);
}

HRESULT TBoardAccessible::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  *count = 0;
  return S_OK;
}

HRESULT TBoardAccessible::GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** /*info*/) {
  return E_NOTIMPL;
}

HRESULT TBoardAccessible::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*names*/, UINT /*count*/, LCID /*locale*/,
                                        DISPID* /*ids*/) {
  return E_NOTIMPL;
}

HRESULT TBoardAccessible::Invoke(DISPID /*member*/, REFIID /*riid*/, LCID /*locale*/, WORD /*flags*/,
                                 DISPPARAMS* /*params*/, VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                                 UINT* /*argument*/) {
  return E_NOTIMPL;
}

HRESULT TBoardAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) {
    return E_POINTER;
  }
  *parent = nullptr;
  if (board_ == nullptr) {
    return RPC_E_DISCONNECTED;
  }
  return AccessibleObjectFromWindow(board_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT TBoardAccessible::get_accChildCount(LONG* count) {
  if (count == nullptr) {
    return E_POINTER;
  }
  if (session_ == nullptr) {
    return RPC_E_DISCONNECTED;
  }
  *count = BoardSize() * BoardSize();
  return S_OK;
}

// Cells are simple elements: the client asks this object about them by child id.
HRESULT TBoardAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
  if (dispatch == nullptr) {
    return E_POINTER;
  }
  *dispatch = nullptr;
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  return found == S_OK ? S_FALSE : (found == S_FALSE ? E_INVALIDARG : found);
}

HRESULT TBoardAccessible::get_accName(VARIANT child, BSTR* name) {
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  return Text(Widen(found == S_FALSE ? std::string(session::texts::BoardName) : session_->CellName(cell)),
              name);
}

HRESULT TBoardAccessible::get_accValue(VARIANT child, BSTR* value) {
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  if (found == S_FALSE) {
    return NoText(value);
  }
  const std::int32_t entry = At(session_->Game().Entries, cell);
  return entry > 0 ? Text(std::to_wstring(entry), value) : NoText(value);
}

HRESULT TBoardAccessible::get_accDescription(VARIANT /*child*/, BSTR* description) {
  return NoText(description);
}

HRESULT TBoardAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) {
    return E_POINTER;
  }
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  Integer(role, found == S_FALSE ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL);
  return S_OK;
}

HRESULT TBoardAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) {
    return E_POINTER;
  }
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  const bool focused = GetFocus() == board_;
  LONG flags = STATE_SYSTEM_FOCUSABLE;
  if (found == S_FALSE) {
    flags |= focused ? STATE_SYSTEM_FOCUSED : 0;
  } else if (focused && session_->Cursor() == cell) {
    flags |= STATE_SYSTEM_FOCUSED;
  }
  Integer(state, flags);
  return S_OK;
}

HRESULT TBoardAccessible::get_accHelp(VARIANT /*child*/, BSTR* help) {
  return NoText(help);
}

HRESULT TBoardAccessible::get_accHelpTopic(BSTR* file, VARIANT /*child*/, LONG* topic) {
  if (topic != nullptr) {
    *topic = 0;
  }
  return NoText(file);
}

HRESULT TBoardAccessible::get_accKeyboardShortcut(VARIANT /*child*/, BSTR* shortcut) {
  return NoText(shortcut);
}

HRESULT TBoardAccessible::get_accFocus(VARIANT* child) {
  if (child == nullptr) {
    return E_POINTER;
  }
  VariantInit(child);
  if (session_ == nullptr) {
    return RPC_E_DISCONNECTED;
  }
  if (GetFocus() != board_) {
    return S_FALSE;
  }
  Integer(child, ChildId(session_->Cursor(), BoardSize()));
  return S_OK;
}

HRESULT TBoardAccessible::get_accSelection(VARIANT* children) {
  if (children == nullptr) {
    return E_POINTER;
  }
  VariantInit(children);
  return S_FALSE;
}

HRESULT TBoardAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  return found == S_FALSE ? NoText(action) : Text(Widen(session::texts::PressAction), action);
}

// A screen reader that moves its focus to a cell takes the cursor there; cells are never selected.
HRESULT TBoardAccessible::accSelect(LONG flags, VARIANT child) {
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (found != S_OK) {
    return FAILED(found) ? found : E_INVALIDARG;
  }
  if ((flags & ~SELFLAG_TAKEFOCUS) != 0) {
    return E_INVALIDARG;
  }
  if ((flags & SELFLAG_TAKEFOCUS) != 0 && focus_) {
    focus_(cell);
  }
  return S_OK;
}

HRESULT TBoardAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
    return E_POINTER;
  }
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (FAILED(found)) {
    return found;
  }
  RECT rect{};
  if (found == S_FALSE) {
    GetClientRect(board_, &rect);
    MapWindowPoints(board_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  } else {
    rect = CellRect(cell);
  }
  *left = rect.left;
  *top = rect.top;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT TBoardAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) {
    return E_POINTER;
  }
  VariantInit(end);
  TCell cell;
  const HRESULT found = Resolve(start, &cell);
  if (FAILED(found)) {
    return found;
  }
  const int n = BoardSize();
  if (found == S_FALSE) {
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
      Integer(end, direction == NAVDIR_FIRSTCHILD ? 1 : n * n);
      return n > 0 ? S_OK : S_FALSE;
    }
    return S_FALSE;
  }
  TCell next = cell;
  switch (direction) {
    case NAVDIR_LEFT: --next.X; break;
    case NAVDIR_RIGHT: ++next.X; break;
    case NAVDIR_UP: --next.Y; break;
    case NAVDIR_DOWN: ++next.Y; break;
    case NAVDIR_NEXT: next = CellOf(ChildId(cell, n) + 1); break;
    case NAVDIR_PREVIOUS: next = CellOf(ChildId(cell, n) - 1); break;
    default: return S_FALSE;
  }
  const LONG id = ChildId(next, n);
  if (id == 0) {
    return S_FALSE;
  }
  Integer(end, id);
  return S_OK;
}

HRESULT TBoardAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (child == nullptr) {
    return E_POINTER;
  }
  VariantInit(child);
  if (session_ == nullptr) {
    return RPC_E_DISCONNECTED;
  }
  RECT client{};
  GetClientRect(board_, &client);
  MapWindowPoints(board_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const POINT point{x, y};
  if (PtInRect(&client, point) == 0) {
    return S_FALSE;
  }
  // The cell a click at that point would step: the session's own lookup, given the point and
  // the area as the click gives them.
  POINT local = point;
  ScreenToClient(board_, &local);
  const int dpi = static_cast<int>(GetDpiForWindow(board_));
  const TAreaSize size = AreaOf(board_, dpi);
  const std::optional<TCell> cell =
      session_->CellAt(FromDpi(local.x, dpi), FromDpi(local.y, dpi), size.Width, size.Height);
  Integer(child, cell ? ChildId(*cell, BoardSize()) : CHILDID_SELF);
  return S_OK;
}

HRESULT TBoardAccessible::accDoDefaultAction(VARIANT child) {
  TCell cell;
  const HRESULT found = Resolve(child, &cell);
  if (found != S_OK) {
    return FAILED(found) ? found : DISP_E_MEMBERNOTFOUND;
  }
  if (press_) {
    press_(cell);
  }
  return S_OK;
}

HRESULT TBoardAccessible::put_accName(VARIANT /*child*/, BSTR /*name*/) {
  return E_NOTIMPL;
}

HRESULT TBoardAccessible::put_accValue(VARIANT /*child*/, BSTR /*value*/) {
  return E_NOTIMPL;
}

}  // namespace zellaro::win
