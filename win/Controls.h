#pragma once

// The window's own controls where the system has none: a panel in the window's grey, which hands
// its children's notifications to the window, and the board's paint box, each a window class
// whose messages go to what its owner sets; and a drop target for the rules' edit.

#include <windows.h>

#include <ole2.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "win/surface/GdiPaintArea.h"

namespace zellaro::win {

// Registers the panel's and the paint box's window classes, with the game window's cursor.
bool RegisterControlClasses(HINSTANCE instance, HCURSOR cursor);

// Keeps the object pointer passed to CreateWindowEx where the window procedure finds it.
template <class T>
T* OwnerOnCreate(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A panel of one colour whose static texts, buttons and edits share it, but for one child that
// keeps the system's colours.
class TPanel final {
 public:
  // Created in `parent` at no size.
  TPanel(HWND parent, HINSTANCE instance, COLORREF colour);
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  HWND Handle = nullptr;
  HWND OwnColours = nullptr;
  // Its children's WM_COMMAND and WM_NOTIFY, answered by the window.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> OnNotify;
  // Its pointer input, and that of the labels on it, which let the pointer through.
  std::function<void(UINT, WPARAM, LPARAM)> OnInput;

 private:
  friend bool RegisterControlClasses(HINSTANCE instance, HCURSOR cursor);
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

  COLORREF colour_;
  TGdiObject<HBRUSH> brush_;
};

// The board's paint area: it paints all of itself, takes the arrow keys and characters, and
// hands its other messages to OnInput (none: its own handling).
class TPaintBox final {
 public:
  // Created in `parent` at no size, with `id`; a tab stop.
  TPaintBox(HWND parent, HINSTANCE instance, int id);
  TPaintBox(const TPaintBox&) = delete;
  TPaintBox& operator=(const TPaintBox&) = delete;

  HWND Handle = nullptr;
  std::function<void()> OnPaint;
  // WM_GETOBJECT for its client area: the object's LRESULT, or none.
  std::function<std::optional<LRESULT>(WPARAM)> OnGetObject;
  std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> OnInput;

 private:
  friend bool RegisterControlClasses(HINSTANCE instance, HCURSOR cursor);
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
};

// COM interfaces have no virtual destructor: the object is deleted by its own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// Takes text dragged onto a window: each drop's plain text goes to OnDrop, with the point in
// screen coordinates. Anything else is refused.
class TTextDrop final : public IDropTarget {
 public:
  explicit TTextDrop(std::function<void(const std::wstring&, POINT)> onDrop) : onDrop_(std::move(onDrop)) {}
  TTextDrop(const TTextDrop&) = delete;
  TTextDrop& operator=(const TTextDrop&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  ~TTextDrop() = default;

  std::function<void(const std::wstring&, POINT)> onDrop_;
  LONG references_ = 1;
  bool text_ = false;  // what is being dragged has text
};
#pragma GCC diagnostic pop

}  // namespace zellaro::win
