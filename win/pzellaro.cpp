#include <windows.h>

#include "win/Uzellaro.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand) {
  if (!zellaro::win::RegisterWindowClasses(instance)) {
    return 1;
  }
  zellaro::win::Tfzellaro fzellaro(instance);
  if (!fzellaro.Alive()) {
    return 1;
  }
  fzellaro.Show(showCommand);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!fzellaro.PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}
