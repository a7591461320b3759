#pragma once

// Random scripts in the window-scripts language, with the session as their oracle: each step's
// answers are what the session's own window gives. A frontend's test performs them as it does
// the written ones; a script that fails is cut down to the shortest one that still fails.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WindowScripts.h"

namespace zellaro::testing {

// Seeds random scripts the same way on every frontend's compiler and library: no standard
// distribution, whose results each library computes in its own way.
class TScriptRandom final {
 public:
  // Mixed, so that neighbouring seeds start far apart in the sequence.
  explicit TScriptRandom(std::uint64_t seed) : state_(Mixed(seed ^ 0x2545F4914F6CDD1DULL)) {}

  // splitmix64
  std::uint64_t Next() { return Mixed(state_ += 0x9E3779B97F4A7C15ULL); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& from) {
    return from.at(static_cast<std::size_t>(Below(static_cast<int>(N))));
  }

 private:
  static std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
  }

  std::uint64_t state_;
};

// The step as a script line, its answers after "=>".
inline std::string StepLine(const std::string& verb, const std::vector<std::string>& args,
                            const std::string& expected) {
  std::string line = verb;
  for (const std::string& arg : args) {
    line += " " + arg;
  }
  return line + " =>" + (expected.empty() ? "" : " " + expected);
}

// The script with each step's answers as the session gives them. Valid: every tick comes while
// the repeat runs, no wait while it does, compositions and pastes go only to the field and the
// rules (no toolkit brings them elsewhere), the field is edited only where its caret is known,
// a drop comes with no button held, a click with the left one up, every button goes down before
// it comes up, a screen reader's cell is on the board,
// another window is active for one step at most, and nothing follows the window's end; a cut-down
// script that breaks one of these says nothing of the frontend.
struct TExpected {
  TScript Script;
  bool Valid = true;
};

// Whether a step edits the field from its selection, which must then be known.
inline bool EditsTheField(const TReferenceWindow& window, const TScriptStep& step) {
  if (window.Focus() != session::TControl::Selector) {
    return false;
  }
  if (step.Verb == "compose" || step.Verb == "paste") {
    return true;
  }
  return step.Verb == "key" && (ParseKey(step.Args.at(0)).Key == session::TKey::Backspace ||
                                ParseKey(step.Args.at(0)).Key == session::TKey::Delete);
}

inline TExpected WithSessionAnswers(const std::string& name, const std::vector<TScriptStep>& steps) {
  TExpected expected;
  expected.Script.Name = name;
  TReferenceWindow window;
  // The buttons held: each goes down once and comes up once, and a click needs the left one.
  std::vector<std::string> held;
  bool buttonsValid = true;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    TScriptStep step = steps[i];
    if (step.Verb == "press" || step.Verb == "release") {
      const auto at = std::find(held.begin(), held.end(), step.Args.at(1));
      buttonsValid = buttonsValid && (step.Verb == "press") == (at == held.end());
      if (step.Verb == "press") {
        held.push_back(step.Args.at(1));
      } else if (at != held.end()) {
        held.erase(at);
      }
    }
    buttonsValid =
        buttonsValid && (step.Verb != "click" || std::find(held.begin(), held.end(), "left") == held.end());
    const bool repeating = window.Repeating();
    const bool editable =
        window.Focus() == session::TControl::Selector || window.Focus() == session::TControl::Rules;
    // Another window is active only between a deactivate and the activate that follows it.
    const bool paired = step.Verb == "deactivate" ? i + 1 < steps.size() && steps[i + 1].Verb == "activate"
                        : step.Verb == "activate" ? i > 0 && steps[i - 1].Verb == "deactivate"
                                                  : true;
    if (window.Ended() || (step.Verb == "tick" && !repeating) || (step.Verb == "wait" && repeating) ||
        ((step.Verb == "compose" || step.Verb == "paste") && !editable) || !paired ||
        (EditsTheField(window, step) && !window.SelectionKnown()) || (step.Verb == "drop" && !held.empty()) ||
        !buttonsValid ||
        ((step.Verb == "cellpress" || step.Verb == "cellfocus") &&
         (std::stoi(step.Args.at(0)) > window.BoardSize() ||
          std::stoi(step.Args.at(1)) > window.BoardSize()))) {
      expected.Valid = false;
    }
    step.Expected = window.Do(step);
    step.Line = StepLine(step.Verb, step.Args, step.Expected);
    expected.Script.Steps.push_back(std::move(step));
  }
  return expected;
}

// A script as it would be written in window-scripts.txt.
inline std::string ScriptText(const TScript& script) {
  std::string text = "script " + script.Name + "\n";
  for (const TScriptStep& step : script.Steps) {
    text += "  " + StepLine(step.Verb, step.Args, step.Expected) + "\n";
  }
  return text;
}

// Writes random scripts over the whole of the language: every key with every modifier, presses,
// releases and moves of five buttons on the board (its cells, their edges, its margin) and the
// arrows, the wheel, compositions, pastes, drops, clicks, a screen reader's presses and focus,
// the window's activation, the repeat's ticks, the drawing, and now and then a board played to
// its end for the congratulation.
class TScriptGenerator final {
 public:
  explicit TScriptGenerator(std::uint64_t seed) : random_(seed), seed_(seed) {}

  TScript Next() {
    const std::string name = "random-" + std::to_string(seed_) + "-" + std::to_string(count_++);
    TReferenceWindow window;
    std::vector<TScriptStep> steps;
    // Buttons held, and where.
    std::map<std::string, std::string> held;
    const auto add = [&](const std::string& verb, std::vector<std::string> args) {
      TScriptStep step;
      step.Verb = verb;
      step.Args = std::move(args);
      // An edit of the field starts where its caret is known: the caret goes to an end first.
      if (EditsTheField(window, step) && !window.SelectionKnown()) {
        TScriptStep end;
        end.Verb = "key";
        end.Args = {random_.Chance(50) ? "End" : "Home"};
        window.Do(end);
        steps.push_back(end);
      }
      const std::string answers = window.Do(step);
      steps.push_back(step);
      // The drawing a finished board asked for, and its congratulation, come next.
      if (answers.find("after-paint") != std::string::npos) {
        TScriptStep painted;
        painted.Verb = "painted";
        window.Do(painted);
        steps.push_back(painted);
      }
    };
    const int length = 12 + random_.Below(30);
    while (static_cast<int>(steps.size()) < length && !window.Ended()) {
      Step(window, held, add);
    }
    // Every button goes up again before the script ends, where it went down.
    for (const auto& [button, control] : held) {
      if (!window.Ended()) {
        add("release", {control, button});
      }
    }
    return WithSessionAnswers(name, steps).Script;
  }

 private:
  using TAdd = std::function<void(const std::string&, std::vector<std::string>)>;

  void Step(const TReferenceWindow& window, std::map<std::string, std::string>& held, const TAdd& add) {
    static constexpr std::array<const char*, 15> named{"Enter", "Escape", "Tab",       "Left",     "Right",
                                                       "Up",    "Down",   "PageUp",    "PageDown", "Home",
                                                       "End",   "Space",  "Backspace", "Delete",   "Insert"};
    static constexpr std::array<const char*, 4> clicked{"NewGame", "Hint", "Highlight", "Rules"};
    static constexpr std::array<const char*, 8> texts{"7",     "12",   "4",   "x",
                                                      "a\\nb", "3\\s", "\\n", "Zahl\\s5"};
    const session::TControl focus = window.Focus();
    const bool editable = focus == session::TControl::Selector || focus == session::TControl::Rules;
    if (window.Repeating() && random_.Chance(40)) {
      add("tick", {});
      return;
    }
    const int roll = random_.Below(100);
    if (roll < 48) {
      std::string key;
      for (const char* modifier : {"Shift+", "Ctrl+", "Alt+", "Meta+"}) {
        if (random_.Chance(18)) {
          key += modifier;
        }
      }
      if (random_.Chance(55)) {
        key += random_.Pick(named);
      } else {
        const int which = random_.Below(36);
        key += static_cast<char>(which < 10 ? '0' + which : 'A' + which - 10);
      }
      // Esc ends the window: seldom, so that scripts go on.
      if (key == "Escape" && !random_.Chance(10)) {
        key = "Tab";
      }
      add("key", {key});
    } else if (roll < 56 && held.count("left") == 0) {
      add("click", {random_.Pick(clicked)});
    } else if (roll < 72) {
      PressOrRelease(window, held, add);
    } else if (roll < 76) {
      add("wheel", {random_.Chance(50) ? "up" : "down"});
    } else if (roll < 84 && editable) {
      const std::string text = random_.Pick(texts);
      const int kind = random_.Below(3);
      if (kind == 0) {
        add("compose", random_.Chance(20) ? std::vector<std::string>{} : std::vector<std::string>{text});
      } else {
        add(kind == 1 || !held.empty() ? "paste" : "drop", {text});
      }
    } else if (roll < 84 && held.empty()) {
      add("drop", {random_.Pick(texts)});
    } else if (roll < 90) {
      const int size = window.BoardSize();
      add(random_.Chance(50) ? "cellpress" : "cellfocus",
          {std::to_string(1 + random_.Below(size)), std::to_string(1 + random_.Below(size))});
    } else if (roll < 93) {
      add("painted", {});
    } else if (roll < 95 && held.empty()) {
      add("deactivate", {});
      add("activate", {});
    } else if (roll < 96 && !window.Repeating()) {
      add("wait", {});
    } else if (roll < 97 && held.empty()) {
      // A board played to its end: hints but for a few cells, which presses then step.
      const int hints = 30 + random_.Below(8);
      for (int i = 0; i < hints; ++i) {
        add("click", {"Hint"});
      }
    } else {
      add("key", {random_.Chance(50) ? "Tab" : "Shift+Tab"});
    }
  }

  void PressOrRelease(const TReferenceWindow& window, std::map<std::string, std::string>& held,
                      const TAdd& add) {
    static constexpr std::array<const char*, 5> buttons{"left", "middle", "right", "back", "forward"};
    if (!held.empty() && random_.Chance(55)) {
      auto up = held.begin();
      std::advance(up, random_.Below(static_cast<int>(held.size())));
      const std::string button = up->first;
      const std::string control = up->second;
      held.erase(up);
      std::vector<std::string> args{control, button};
      // A release on the board may come over another cell than its press.
      if (control == "Board" && random_.Chance(50)) {
        args.push_back(std::to_string(1 + random_.Below(6)));
        args.push_back(std::to_string(1 + random_.Below(6)));
      }
      add("release", args);
      return;
    }
    const auto arrowHeld =
        std::find_if(held.begin(), held.end(), [](const auto& h) { return h.second != "Board"; });
    if (arrowHeld != held.end() && random_.Chance(30)) {
      static constexpr std::array<const char*, 3> over{"SelectorUp", "SelectorDown", "None"};
      add("move", {random_.Pick(over)});
      return;
    }
    std::string button = random_.Pick(buttons);
    for (int tries = 0; held.count(button) != 0 && tries < 5; ++tries) {
      button = random_.Pick(buttons);
    }
    if (held.count(button) != 0) {
      return;
    }
    const int where = random_.Below(10);
    std::vector<std::string> args;
    if (where < 3) {
      args = {where == 0 ? "SelectorDown" : "SelectorUp", button};
    } else {
      // A cell's centre, a point near one of its corners, or the board's margin; cells one past
      // the board measure from its far edge.
      const int size = window.BoardSize();
      args = {"Board", button};
      if (where < 6) {
        args.push_back(std::to_string(1 + random_.Below(size)));
        args.push_back(std::to_string(1 + random_.Below(size)));
      } else if (where < 9) {
        static constexpr std::array<const char*, 5> offsets{"0.4", "-0.4", "1", "-1", "0.5"};
        args.push_back(std::to_string(1 + random_.Below(size + 1)));
        args.push_back(std::to_string(1 + random_.Below(size + 1)));
        args.emplace_back(random_.Pick(offsets));
        args.emplace_back(random_.Pick(offsets));
      }
    }
    held[button] = args.at(0);
    add("press", args);
  }

  TScriptRandom random_;
  std::uint64_t seed_;
  int count_ = 0;
};

// Cuts a failing script down by steps (delta debugging): the shortest script found that still
// fails, its answers recomputed by the session for every cut.
inline TScript Shortest(const TScript& script, const std::function<bool(const TScript&)>& fails) {
  std::vector<TScriptStep> steps = script.Steps;
  std::size_t chunks = 2;
  while (steps.size() > 1) {
    const std::size_t chunk = (steps.size() + chunks - 1) / chunks;
    bool cut = false;
    for (std::size_t from = 0; from < steps.size(); from += chunk) {
      std::vector<TScriptStep> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(from));
      rest.insert(rest.end(),
                  steps.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, steps.size())),
                  steps.end());
      const TExpected candidate = WithSessionAnswers(script.Name, rest);
      if (!rest.empty() && candidate.Valid && fails(candidate.Script)) {
        steps = rest;
        chunks = std::max<std::size_t>(chunks - 1, 2);
        cut = true;
        break;
      }
    }
    if (!cut) {
      if (chunk == 1) {
        break;
      }
      chunks = std::min(chunks * 2, steps.size());
    }
  }
  return WithSessionAnswers(script.Name, steps).Script;
}

}  // namespace zellaro::testing
