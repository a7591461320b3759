#pragma once

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>

#include "model/GameState.h"
#include "session/Session.h"

namespace zellaro::win {

// COM interfaces have no virtual destructor: objects are deleted by their own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The board for Microsoft Active Accessibility: a table "Spielfeld" whose n x n cells are simple
// children (ids 1..n², row by row) with their names and the default action "Drücken". The window
// answers WM_GETOBJECT with it; a client may hold it after the window has gone, so the window
// detaches it then and every call fails from there on.
class TBoardAccessible final : public IAccessible {
 public:
  // press: a client's default action on a cell; focus: a client moved the focus to a cell.
  TBoardAccessible(HWND board, const session::TSession* session, std::function<void(TCell)> press,
                   std::function<void(TCell)> focus);
  TBoardAccessible(const TBoardAccessible&) = delete;
  TBoardAccessible& operator=(const TBoardAccessible&) = delete;

  void Detach();
  // The child id of a cell, and back; 0 where there is no such cell.
  [[nodiscard]] static LONG ChildId(TCell cell, int boardSize);
  [[nodiscard]] TCell CellOf(LONG childId) const;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~TBoardAccessible() = default;
  [[nodiscard]] int BoardSize() const;
  // The cell a VARIANT names: S_OK with *cell set for a cell, S_FALSE for the board itself,
  // E_INVALIDARG otherwise, RPC_E_DISCONNECTED once detached.
  HRESULT Resolve(const VARIANT& child, TCell* cell) const;
  [[nodiscard]] RECT CellRect(TCell cell) const;

  LONG references_ = 1;
  HWND board_;
  const session::TSession* session_;
  std::function<void(TCell)> press_;
  std::function<void(TCell)> focus_;
};
#pragma GCC diagnostic pop

}  // namespace zellaro::win
