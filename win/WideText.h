#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

// The program's texts are UTF-8; the wide Windows API takes UTF-16.
namespace zellaro::win {

[[nodiscard]] inline std::wstring Widen(std::string_view utf8) {
  // Digits and clues are ASCII, and the board draws a hundred of them per paint.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return {utf8.begin(), utf8.end()};
  }
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(0, length)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

[[nodiscard]] inline std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(0, length)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace zellaro::win
