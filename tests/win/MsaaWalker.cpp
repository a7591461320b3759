// Walks the running game from another process, as a Windows screen reader does through MSAA:
// the board's table, every cell's name, a press through a cell's default action and the
// name-change event it sends, and the size field's name. Prints each check; exits non-zero on a
// failure.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  (ok ? passed : failed) += 1;
}

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

std::wstring Name(IAccessible* object, LONG id) {
  BSTR name = nullptr;
  if (FAILED(object->get_accName(Child(id), &name)) || name == nullptr) {
    return L"<none>";
  }
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

LONG Role(IAccessible* object, LONG id) {
  VARIANT role;
  VariantInit(&role);
  return SUCCEEDED(object->get_accRole(Child(id), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

IAccessible* ClientObject(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

std::vector<std::wstring> seenNames;

void CALLBACK OnNameChange(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object, LONG child,
                           DWORD /*thread*/, DWORD /*time*/) {
  IAccessible* source = nullptr;
  VARIANT sourceChild;
  VariantInit(&sourceChild);
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                          &source, &sourceChild)) &&
      source != nullptr) {
    BSTR name = nullptr;
    if (SUCCEEDED(source->get_accName(sourceChild, &name)) && name != nullptr) {
      seenNames.emplace_back(name, SysStringLen(name));
      SysFreeString(name);
    }
    source->Release();
  }
}

void PumpFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// The edit controls of the window, with their texts.
BOOL CALLBACK CollectEdit(HWND window, LPARAM edits) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (_wcsicmp(name, L"Edit") == 0) {
    wchar_t text[16] = {};
    SendMessageW(window, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
    reinterpret_cast<std::vector<std::pair<HWND, std::wstring>>*>(edits)->emplace_back(window, text);
  }
  return TRUE;
}

// The name of the client object of the edit whose text starts with `text`.
std::wstring EditName(HWND top, const std::wstring& text) {
  std::vector<std::pair<HWND, std::wstring>> edits;
  EnumChildWindows(top, &CollectEdit, reinterpret_cast<LPARAM>(&edits));
  for (const auto& [window, shown] : edits) {
    if (shown.rfind(text, 0) == 0) {
      IAccessible* object = ClientObject(window);
      if (object == nullptr) {
        return L"<no object>";
      }
      std::wstring name = Name(object, CHILDID_SELF);
      object->Release();
      return name;
    }
  }
  return L"<no field>";
}

}  // namespace

int main() {
  CoInitialize(nullptr);
  HWND top = nullptr;
  for (int i = 0; i < 200 && top == nullptr; ++i) {
    top = FindWindowW(L"Tfzellaro", L"Zellaro");
    Sleep(50);
  }
  Check(top != nullptr, "the window Zellaro");
  const HWND boardWindow = top != nullptr ? FindWindowExW(top, nullptr, L"TPaintBox", nullptr) : nullptr;
  IAccessible* board = boardWindow != nullptr ? ClientObject(boardWindow) : nullptr;
  Check(board != nullptr, "the board's object from another process");
  if (board == nullptr) {
    std::printf("%d passed, %d failed\n", passed, failed + 1);
    return 1;
  }
  Check(Role(board, CHILDID_SELF) == ROLE_SYSTEM_TABLE && Name(board, CHILDID_SELF) == L"Spielfeld",
        "a table named Spielfeld");
  LONG count = 0;
  board->get_accChildCount(&count);
  Check(count == 36, "36 cells (" + std::to_string(count) + ")");
  bool named = true;
  for (LONG id = 1; id <= count; ++id) {
    const std::wstring name = Name(board, id);
    const std::wstring place = L"Zeile " + std::to_wstring((id - 1) / 6 + 1) + L", Spalte " +
                               std::to_wstring((id - 1) % 6 + 1) + L", ";
    if (name.rfind(place, 0) != 0 || name.size() < 6 || name.substr(name.size() - 6) != L", leer" ||
        Role(board, id) != ROLE_SYSTEM_CELL) {
      named = false;
    }
    std::printf("     %ld %s\n", static_cast<long>(id), Utf8(name).c_str());
  }
  Check(named, "every cell is a cell named by its row, its column and \"leer\"");

  BSTR action = nullptr;
  board->get_accDefaultAction(Child(9), &action);
  Check(action != nullptr && std::wstring(action, SysStringLen(action)) == L"Drücken",
        "the default action is Drücken");
  SysFreeString(action);

  DWORD process = 0;
  GetWindowThreadProcessId(boardWindow, &process);
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                             &OnNameChange, process, 0, WINEVENT_OUTOFCONTEXT);
  Check(board->accDoDefaultAction(Child(9)) == S_OK, "the default action on row 2, column 3");
  PumpFor(500);
  const std::wstring pressed = Name(board, 9);
  Check(pressed.rfind(L"Zeile 2, Spalte 3, ", 0) == 0 && pressed.substr(pressed.size() - 3) == L", 1",
        "it stepped the cell: " + Utf8(pressed));
  bool heard = false;
  for (const std::wstring& name : seenNames) {
    heard = heard || name == pressed;
  }
  Check(heard, "the name change arrived with the new name");
  UnhookWinEvent(hook);

  const std::wstring sizeName = EditName(top, L"6");
  Check(sizeName == L"Spielfeld", "the size field is named Spielfeld: " + Utf8(sizeName));
  const std::wstring rulesName = EditName(top, L"In das");
  Check(rulesName == L"Spielregeln", "the rules are named Spielregeln: " + Utf8(rulesName));
  board->Release();
  CoUninitialize();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
