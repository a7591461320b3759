// Walks the running game from another process, as a Windows screen reader does through MSAA:
// the board's table, every cell's name, a press through a cell's default action and the
// name-change event it sends, and the size field's and the rules' names. Prints each check;
// exits non-zero on a failure.
//   msaa_walker.exe names         prints the cells' names, one a line, for a solver
//   msaa_walker.exe deal          presses "Neues Spiel"
//   msaa_walker.exe play DIGITS   enters the n x n digits, row by row, through the cells' default
//                                 action with "korrekte Einträge" on, expects the congratulation
//                                 and every cell said right, then hears Z, S and B on the board
#include <windows.h>

#include <oleacc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/Texts.h"
#include "win/WideText.h"

namespace {

using zellaro::win::Widen;
namespace texts = zellaro::session::texts;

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

// The names of the objects that name-change and alert events came from, in order.
std::vector<std::wstring> seenNames;
std::vector<std::wstring> alerts;

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object, LONG child,
                      DWORD /*thread*/, DWORD /*time*/) {
  IAccessible* source = nullptr;
  VARIANT sourceChild;
  VariantInit(&sourceChild);
  if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                          &source, &sourceChild)) &&
      source != nullptr) {
    BSTR name = nullptr;
    if (SUCCEEDED(source->get_accName(sourceChild, &name)) && name != nullptr) {
      (event == EVENT_SYSTEM_ALERT ? alerts : seenNames).emplace_back(name, SysStringLen(name));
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

HWND ButtonNamed(HWND top, const wchar_t* text) {
  HWND panel = FindWindowExW(top, nullptr, L"TPanel", nullptr);
  return panel != nullptr ? FindWindowExW(panel, nullptr, L"Button", text) : nullptr;
}

// A text's pattern with {name} filled in; the walker links none of the program, so it fills the
// header's patterns itself.
std::wstring Filled(std::wstring text, std::string_view name, const std::wstring& value) {
  const std::wstring field = L"{" + Widen(name) + L"}";
  if (const auto at = text.find(field); at != std::wstring::npos) {
    text.replace(at, field.size(), value);
  }
  return text;
}

// "Zeile Y, Spalte X", as every cell name starts.
std::wstring PlaceOf(LONG x, LONG y) {
  return Filled(Filled(Widen(texts::PlaceFormat), "row", std::to_wstring(y)), "column", std::to_wstring(x));
}

// What a cage's title starts with, before its clue.
std::wstring CageStart() {
  return Widen(texts::CageFormat.substr(0, texts::CageFormat.find('{')));
}

// The digit a cell's name says it holds, 0 for "leer".
int EntryOf(const std::wstring& name) {
  for (LONG y = 1; y <= zellaro::kMaxBoardSize; ++y) {
    for (LONG x = 1; x <= zellaro::kMaxBoardSize; ++x) {
      const std::wstring place = PlaceOf(x, y) + L", ";
      if (name.rfind(place, 0) == 0) {
        const wchar_t digit = name.size() > place.size() ? name[place.size()] : L'-';
        return digit >= L'1' && digit <= L'9' ? digit - L'0' : 0;
      }
    }
  }
  return 0;
}

// The rest of a game after the solver read the names: the digits entered by the cells' own
// action, the box, every cell right, and the reading keys on the board.
int Play(HWND top, HWND boardWindow, IAccessible* board, const char* digits) {
  const auto cells = static_cast<LONG>(std::strlen(digits));
  LONG count = 0;
  board->get_accChildCount(&count);
  Check(count == cells, "the solver's board is the board shown");
  const LONG n = static_cast<LONG>(std::lround(std::sqrt(static_cast<double>(count))));
  // Wine's check box has no default action; a click is what a screen reader's would do.
  SendMessageW(ButtonNamed(top, Widen(texts::HighlightBox).c_str()), BM_CLICK, 0, 0);
  for (LONG id = 1; id <= count && count == cells; ++id) {
    const int want = digits[id - 1] - '0';
    const int presses =
        (want - EntryOf(Name(board, id)) + static_cast<int>(n) + 1) % (static_cast<int>(n) + 1);
    for (int i = 0; i < presses; ++i) {
      board->accDoDefaultAction(Child(id));
    }
  }
  HWND box = nullptr;
  for (int i = 0; i < 100 && box == nullptr; ++i) {
    PumpFor(50);
    box = FindWindowW(L"#32770", Widen(texts::Title).c_str());
  }
  Check(box != nullptr, "the board solved from its names is congratulated");
  bool right = true;
  for (LONG id = 1; id <= count; ++id) {
    right = right && Name(board, id).find(L", richtig, Block ") != std::wstring::npos;
  }
  Check(right, "every cell says it is right");
  if (box != nullptr) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    PumpFor(300);
  }

  DWORD process = 0;
  GetWindowThreadProcessId(boardWindow, &process);
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, &OnEvent,
                                             process, 0, WINEVENT_OUTOFCONTEXT);
  // A screen reader moves its focus to row 2, column 3; the keys then read from there.
  Check(board->accSelect(SELFLAG_TAKEFOCUS, Child(n + 3)) == S_OK, "the focus taken to row 2, column 3");
  PumpFor(200);
  std::wstring entries;
  for (LONG x = 1; x <= n; ++x) {
    entries += (x > 1 ? L", " : L"") + std::to_wstring(digits[n + x - 1] - '0');
  }
  const std::wstring rowTwo = Filled(Filled(Widen(texts::RowReadingFormat), "row", L"2"), "entries", entries);
  const std::wstring columnStart =
      Filled(Filled(Widen(texts::ColumnReadingFormat), "column", L"3"), "entries", L"");
  for (const auto& [key, start] :
       {std::pair{L'z', rowTwo}, std::pair{L's', columnStart}, std::pair{L'b', CageStart()}}) {
    alerts.clear();
    PostMessageW(boardWindow, WM_CHAR, key, 1);
    for (int i = 0; i < 100 && alerts.empty(); ++i) {
      PumpFor(20);
    }
    const std::wstring said = alerts.empty() ? L"<nothing>" : alerts.front();
    const bool ok = key == L'z' ? said == rowTwo : said.rfind(start, 0) == 0;
    Check(ok && (key != L'b' || said.find(PlaceOf(3, 2) + L", ") != std::wstring::npos),
          std::string("the alert after ") + static_cast<char>(key) + ": " + Utf8(said));
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitialize(nullptr);
  HWND top = nullptr;
  for (int i = 0; i < 200 && top == nullptr; ++i) {
    top = FindWindowW(L"Tfzellaro", Widen(texts::Title).c_str());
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
  Check(
      Role(board, CHILDID_SELF) == ROLE_SYSTEM_TABLE && Name(board, CHILDID_SELF) == Widen(texts::BoardName),
      "a table named for the board");
  LONG count = 0;
  board->get_accChildCount(&count);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "names") {
    board->get_accChildCount(&count);
    for (LONG id = 1; id <= count; ++id) {
      std::printf("%s\n", Utf8(Name(board, id)).c_str());
    }
    return 0;
  }
  if (mode == "deal") {
    SendMessageW(ButtonNamed(top, Widen(texts::NewGameButton).c_str()), BM_CLICK, 0, 0);
    return 0;
  }
  if (mode == "play" && argc > 2) {
    Play(top, boardWindow, board, argv[2]);
    board->Release();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
  }
  Check(count == 36, "36 cells (" + std::to_string(count) + ")");
  bool named = true;
  for (LONG id = 1; id <= count; ++id) {
    const std::wstring name = Name(board, id);
    const std::wstring start =
        PlaceOf((id - 1) % 6 + 1, (id - 1) / 6 + 1) + L", " + Widen(texts::EmptyEntry) + L", ";
    if (name.rfind(start + CageStart(), 0) != 0 || Role(board, id) != ROLE_SYSTEM_CELL) {
      named = false;
    }
    std::printf("     %ld %s\n", static_cast<long>(id), Utf8(name).c_str());
  }
  Check(named, "every cell is a cell named by its row, its column, \"leer\" and its cage");

  BSTR action = nullptr;
  board->get_accDefaultAction(Child(9), &action);
  Check(action != nullptr && std::wstring(action, SysStringLen(action)) == Widen(texts::PressAction),
        "the default action is the press");
  SysFreeString(action);

  DWORD process = 0;
  GetWindowThreadProcessId(boardWindow, &process);
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                             &OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
  Check(board->accDoDefaultAction(Child(9)) == S_OK, "the default action on row 2, column 3");
  PumpFor(500);
  const std::wstring pressed = Name(board, 9);
  Check(pressed.rfind(PlaceOf(3, 2) + L", 1, ", 0) == 0, "it stepped the cell: " + Utf8(pressed));
  bool heard = false;
  for (const std::wstring& name : seenNames) {
    heard = heard || name == pressed;
  }
  Check(heard, "the name change arrived with the new name");
  UnhookWinEvent(hook);

  const std::wstring sizeName = EditName(top, L"6");
  Check(sizeName == Widen(texts::SizeFieldName), "the size field has a name of its own: " + Utf8(sizeName));
  const std::wstring rulesName = EditName(top, L"In das");
  Check(rulesName == Widen(texts::RulesName), "the rules are named: " + Utf8(rulesName));
  board->Release();
  CoUninitialize();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
