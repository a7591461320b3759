// What Windows reads from pzellaro.exe without running it: the version resource, as Explorer's
// Properties page and the installer read it, and the icon sizes of MAINICON.
// version_tests [PATH_TO_EXE]   (default: win\pzellaro.exe of this build folder)
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "WideText.h"
#include "tests/support/TableCases.h"

#define ZELLARO_STR2(x) #x
#define ZELLARO_STR(x) ZELLARO_STR2(x)

namespace zellaro::win {
namespace {

using zellaro::testing::CaseName;
using zellaro::testing::PrintTo;

std::wstring exePath;

std::wstring DefaultExePath() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  // This test sits in BUILD\tests\win, the program in BUILD\win.
  for (int up = 0; up < 3; ++up) {
    self.erase(self.find_last_of(L"\\/"));
  }
  return self + L"\\win\\pzellaro.exe";
}

class VersionInfoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exePath.c_str(), &ignored);
    ASSERT_NE(size, 0U) << Narrow(exePath) << ": no version resource, error " << GetLastError();
    block_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(exePath.c_str(), 0, size, block_.data()));
  }

  // The string VALUE of the German block, as UTF-8; empty when it is missing.
  [[nodiscard]] std::string Value(const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
    void* text = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block_.data(), path.c_str(), &text, &length) == 0 || length == 0) {
      return {};
    }
    return Narrow(static_cast<const wchar_t*>(text));
  }

  std::vector<std::uint8_t> block_;
};

TEST_F(VersionInfoFixture, FixedNumbersAreTheProjectVersion) {
  void* data = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\", &data, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
  const DWORD high = MAKELONG(ZELLARO_VERSION_MINOR, ZELLARO_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, ZELLARO_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionInfoFixture, OneTranslationGermanUnicode) {
  void* data = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", &data, &length));
  ASSERT_EQ(length, 4U);
  const auto* pair = static_cast<const WORD*>(data);
  EXPECT_EQ(pair[0], 0x0407);
  EXPECT_EQ(pair[1], 1200);
}

struct TValueCase {
  const char* name;
  const wchar_t* key;
  std::string expected;
};

class VersionValue : public VersionInfoFixture, public ::testing::WithParamInterface<TValueCase> {};

// The umlauts, the dash and the copyright sign are where a resource read in the wrong code page
// shows.
const TValueCase kValueCases[] = {
    {"ProductName", L"ProductName", "Zellaro"},
    {"FileDescription", L"FileDescription", "Zellaro – Rechenrätsel"},
    {"CompanyName", L"CompanyName", "Zellaro-Entwickler"},
    {"LegalCopyright", L"LegalCopyright", "© 2026 Zellaro-Entwickler, MIT-Lizenz"},
    {"OriginalFilename", L"OriginalFilename", "pzellaro.exe"},
    {"FileVersion", L"FileVersion", ZELLARO_STR(ZELLARO_VERSION)},
    {"ProductVersion", L"ProductVersion", ZELLARO_STR(ZELLARO_VERSION)},
};

TEST_P(VersionValue, ReadsBackAsWritten) {
  EXPECT_EQ(Value(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(German, VersionValue, ::testing::ValuesIn(kValueCases), CaseName());

// The resources as the module holds them: the version in German, MAINICON with every size.
class ModuleResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ =
        LoadLibraryExW(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
  }
  HMODULE module_ = nullptr;
};

TEST_F(ModuleResources, VersionResourceIsGerman) {
  EXPECT_NE(FindResourceExW(module_, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
                            MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)),
            nullptr);
}

#pragma pack(push, 2)
struct TGroupIconEntry {
  BYTE Width, Height, ColourCount, Reserved;
  WORD Planes, BitCount;
  DWORD BytesInRes;
  WORD Id;
};
#pragma pack(pop)

TEST_F(ModuleResources, MainIconHasEverySizeWindowsAsksFor) {
  HRSRC found = FindResourceW(module_, L"MAINICON", MAKEINTRESOURCEW(14));
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  ASSERT_NE(group, nullptr);
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  ASSERT_EQ(SizeofResource(module_, found), 6 + count * sizeof(TGroupIconEntry));
  std::vector<std::pair<int, int>> sizesAndBits;
  for (WORD i = 0; i < count; ++i) {
    TGroupIconEntry entry{};
    std::memcpy(&entry, group + 6 + i * sizeof(TGroupIconEntry), sizeof(entry));
    sizesAndBits.emplace_back(entry.Width == 0 ? 256 : entry.Width, entry.BitCount);
  }
  const std::vector<std::pair<int, int>> expected{{16, 32}, {20, 32}, {24, 32}, {32, 32},
                                                  {40, 32}, {48, 32}, {64, 8},  {256, 32}};
  EXPECT_EQ(sizesAndBits, expected);
}

}  // namespace
}  // namespace zellaro::win

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zellaro::win::exePath = argc > 1 ? zellaro::win::Widen(argv[1]) : zellaro::win::DefaultExePath();
  return RUN_ALL_TESTS();
}
