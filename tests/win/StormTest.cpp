// Posts a stream of random mouse and key messages to the real window's own controls, runs them
// through the program's message loop body, and checks the session's invariants after each one.
// The seed is printed first; STORM_SEED replays a run, STORM_EVENTS sets its length.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "model/Completion.h"
#include "session/SizeSelector.h"
#include "session/WindowLayout.h"
#include "tests/support/LatinSquare.h"
#include "tests/win/WindowDriver.h"

namespace {

namespace layout = zellaro::session::layout;
using zellaro::win::Tfzellaro;
using zellaro::win::testing::ClickAt;
using zellaro::win::testing::HoldModifiers;
using zellaro::win::testing::PressKey;
using zellaro::win::testing::Pump;
using zellaro::win::testing::TBoxWatcher;
using zellaro::win::testing::TextOf;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

class TStorm {
 public:
  explicit TStorm(std::uint64_t seed) : seed_(seed), random_(seed) {}

  // Runs `events` events; returns the first broken invariant, or an empty string.
  std::string Run(long events) {
    Open();
    TBoxWatcher watcher([this] { WhileBoxOpen(); });
    watcher_ = &watcher;
    for (long i = 0; i < events && failure_.empty(); ++i) {
      const std::string what = Event();
      Check(what, i);
    }
    watcher_ = nullptr;
    std::printf("storm: %ld events, %d windows, %d congratulations\n", events, windows_, boxes_);
    return failure_;
  }

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  void Open() {
    HoldModifiers(false, false, false);
    window_ =
        std::make_unique<Tfzellaro>(GetModuleHandleW(nullptr), seed_ + static_cast<std::uint64_t>(windows_));
    ++windows_;
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->Handle);
    Pump(*window_);
  }

  // Inside the box's own loop: one box at a time, and a repaint opens no second one.
  void WhileBoxOpen() {
    ++boxes_;
    if (watcher_->Open() != 1) {
      failure_ = std::to_string(watcher_->Open()) + " message boxes open at once";
    }
    if (!zellaro::IsSolved(Session(*window_).Game())) {
      failure_ = "congratulation on a board that is not finished";
    }
    InvalidateRect(window_->PBox, nullptr, FALSE);
    UpdateWindow(window_->PBox);
  }

  std::string Event() {
    Tfzellaro& w = *window_;
    const std::array<HWND, 5> focusable{w.Checkbox1, w.Button2, w.Button1, w.SpinEdit1, w.Memo1};
    const bool shift = Pick(5) == 0;
    const bool control = Pick(8) == 0;
    switch (Pick(10)) {
      case 0:
      case 1:
      case 2: {
        static constexpr std::array<UINT, 4> downs{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                                                   WM_XBUTTONDOWN};
        const UINT down = downs[static_cast<std::size_t>(Pick(4))];
        const int x = Pick(layout::PBox.Width);
        const int y = Pick(layout::PBox.Height);
        ClickAt(w, w.PBox, x, y, down, (shift ? MK_SHIFT : 0) | (control ? MK_CONTROL : 0));
        return "press " + std::to_string(down) + " at " + std::to_string(x) + "," + std::to_string(y);
      }
      case 3: {
        static constexpr std::array<UINT, 9> keys{VK_RETURN, VK_TAB,   VK_UP,     VK_DOWN,  VK_DELETE,
                                                  VK_BACK,   VK_SPACE, VK_ESCAPE, VK_INSERT};
        const UINT key = keys[static_cast<std::size_t>(Pick(static_cast<int>(keys.size())))];
        // Esc without a modifier ends the window; it is rare, so that the games get played.
        if (key == VK_ESCAPE && !shift && !control && Pick(20) != 0) {
          return "no event";
        }
        const HWND target = GetFocus() != nullptr ? GetFocus() : w.Handle;
        HoldModifiers(shift, control, false);
        PressKey(w, target, key);
        HoldModifiers(false, false, false);
        return "key " + std::to_string(key) + (shift ? " shift" : "") + (control ? " ctrl" : "");
      }
      case 4: {
        const auto typed = static_cast<wchar_t>(std::array<int, 8>{'5', 'a', ' ', 0xE4, 0x16, 0x18, '\r',
                                                                   '\n'}[static_cast<std::size_t>(Pick(8))]);
        const HWND target = GetFocus() != nullptr ? GetFocus() : w.Handle;
        PostMessageW(target, WM_CHAR, typed, 1);
        Pump(w);
        return "char " + std::to_string(int{typed});
      }
      case 5: {
        const HWND button =
            std::array<HWND, 3>{w.Button1, w.Button2, w.Checkbox1}[static_cast<std::size_t>(Pick(3))];
        RECT rect;
        GetClientRect(button, &rect);
        ClickAt(w, button, rect.right / 2, rect.bottom / 2);
        return "click on a button";
      }
      case 6: {
        RECT arrows;
        GetClientRect(w.UpDown1, &arrows);
        const bool up = Pick(2) == 0;
        ClickAt(w, w.UpDown1, arrows.right / 2, up ? arrows.bottom / 4 : 3 * arrows.bottom / 4);
        return up ? "up arrow" : "down arrow";
      }
      case 7:
        SetFocus(focusable[static_cast<std::size_t>(Pick(5))]);
        Pump(w);
        return "focus";
      case 8:
        InvalidateRect(w.PBox, nullptr, FALSE);
        Pump(w);
        return "system repaint";
      default: {
        // Now and then a finished board, or one a cell short, so that the player's next action
        // can be congratulated.
        auto& game = MutableGame(*window_);
        if (Pick(3) == 0 && game.BoardSize >= 3) {
          game.Entries = game.Solution;
          if (Pick(2) == 0) {
            zellaro::At(game.Entries, 1 + Pick(game.BoardSize), 1 + Pick(game.BoardSize)) = 0;
          }
        }
        return "nearly finished board";
      }
    }
  }

  void Check(const std::string& what, long number) {
    if (!failure_.empty()) {
      failure_ += " (event " + std::to_string(number) + ": " + what + ")";
      return;
    }
    if (!window_->Alive()) {
      Open();
      return;
    }
    const zellaro::TGameState& game = Session(*window_).Game();
    const int n = game.BoardSize;
    const std::string shown = zellaro::win::Narrow(TextOf(window_->SpinEdit1));
    const auto fail = [&](const std::string& why) {
      failure_ = why + " after event " + std::to_string(number) + ": " + what;
    };
    if (n < zellaro::kMinBoardSize || n > zellaro::kMaxBoardSize) {
      return fail("board size " + std::to_string(n));
    }
    // The selector shows nothing (Delete emptied it) or one of 3..8, and then the board has that size.
    if (!shown.empty() && (shown.size() != 1 || zellaro::session::SizeFromText(shown) != shown[0] - '0')) {
      return fail("selector shows '" + shown + "'");
    }
    if (!shown.empty() && zellaro::session::SizeFromText(shown) != n) {
      return fail("board size " + std::to_string(n) + " but the selector shows " + shown);
    }
    if (!zellaro::testing::IsLatinSquare(game.Solution, n)) {
      return fail("solution is not a Latin square");
    }
    for (int x = 1; x <= n; ++x) {
      for (int y = 1; y <= n; ++y) {
        if (const int entry = zellaro::At(game.Entries, x, y); entry < 0 || entry > n) {
          return fail("entry " + std::to_string(entry) + " outside 0.." + std::to_string(n));
        }
      }
    }
    if (Session(*window_).CongratulationActive()) {
      return fail("a congratulation is still pending after the queue ran dry");
    }
    // Delete and Backspace may join lines of the rules; nothing may add a line.
    const std::wstring rules = TextOf(window_->Memo1);
    if (std::count(rules.begin(), rules.end(), L'\n') > 19) {
      return fail("a line break got into the rules");
    }
    RECT client;
    GetClientRect(window_->Handle, &client);
    if (client.right != MulDiv(layout::ClientWidth, Dpi(*window_), 96) ||
        client.bottom != MulDiv(layout::ClientHeight, Dpi(*window_), 96)) {
      return fail("client area changed");
    }
  }

  std::uint64_t seed_;
  std::mt19937_64 random_;
  std::unique_ptr<Tfzellaro> window_;
  TBoxWatcher* watcher_ = nullptr;
  std::string failure_;
  int windows_ = 0;
  int boxes_ = 0;
};

}  // namespace

int main() {
  zellaro::win::testing::RegisterOnce();
  const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t seed = FromEnvironment("STORM_SEED", clock % 1000000007ULL);
  const auto events = static_cast<long>(FromEnvironment("STORM_EVENTS", 3000));
  std::printf("storm seed %llu (replay with STORM_SEED=%llu)\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  TStorm storm(seed);
  const std::string failure = storm.Run(events);
  if (!failure.empty()) {
    std::printf("FAIL: %s\nreplay with STORM_SEED=%llu STORM_EVENTS=%ld\n", failure.c_str(),
                static_cast<unsigned long long>(seed), events);
    return 1;
  }
  std::printf("PASS\n");
  return 0;
}
