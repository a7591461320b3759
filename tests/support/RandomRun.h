#pragma once

// Scripts played on a frontend's window, each on a new one, and the random scripts' loop that
// every desktop frontend's test runs: generate, play, compare with the session, cut a failure
// down to the shortest script that still fails, report.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RandomScripts.h"
#include "tests/support/WindowScripts.h"

namespace zellaro::testing {

// A frontend's window that performs the scripts' steps with its toolkit's input.
class TScriptPlayer {
 public:
  TScriptPlayer() = default;
  TScriptPlayer(const TScriptPlayer&) = delete;
  TScriptPlayer& operator=(const TScriptPlayer&) = delete;
  virtual ~TScriptPlayer() = default;
  // The answers recorded for the step.
  virtual std::string Do(const TScriptStep& step) = 0;
  [[nodiscard]] virtual TShownState Shown() const = 0;
};
using TNewPlayer = std::function<std::unique_ptr<TScriptPlayer>()>;

// How long one step, or a window's opening, may take: the longest step waits two seconds for a
// tick or a congratulation.
inline constexpr std::chrono::seconds StepLimit{20};

// Ends the process with a message when a step does not end in time. A step caught in a
// toolkit's modal loop never comes back to the loop, so nothing else could report it, and the
// whole test run would wait for it.
class TStepWatch final {
 public:
  explicit TStepWatch(const TScript& script, std::chrono::milliseconds limit = StepLimit)
      : script_(script), limit_(limit), thread_([this] { Watch(); }) {}
  TStepWatch(const TStepWatch&) = delete;
  TStepWatch& operator=(const TStepWatch&) = delete;
  ~TStepWatch() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }

  // The step at `index` begins; the script's length stands for the window's opening.
  void Begin(std::size_t index) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      index_ = index;
      deadline_ = std::chrono::steady_clock::now() + limit_;
      running_ = true;
    }
    changed_.notify_one();
  }
  void End() {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (!running_) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && running_ && !stop_ &&
                 std::chrono::steady_clock::now() >= deadline_) {
        const std::string what = index_ < script_.Steps.size() ? "step " + std::to_string(index_ + 1) + " (" +
                                                                     script_.Steps[index_].Line + ")"
                                                               : std::string("the window's opening");
        std::fprintf(stderr, "%s: %s has not ended after %lld ms; the script:\n%s", script_.Name.c_str(),
                     what.c_str(), static_cast<long long>(limit_.count()), ScriptText(script_).c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
      }
    }
  }

  const TScript& script_;
  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t index_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  bool running_ = false;
  bool stop_ = false;
  // Last: it starts once the rest is set.
  std::thread thread_;
};

// The faults of one script on a new window, one line each; a step that never ends ends the
// process.
inline std::vector<std::string> PlayScript(const TScript& script, const TNewPlayer& newPlayer) {
  TStepWatch watch(script);
  watch.Begin(script.Steps.size());
  const std::unique_ptr<TScriptPlayer> player = newPlayer();
  watch.End();
  return RunScript(
      script,
      [&](const TScriptStep& step) {
        watch.Begin(static_cast<std::size_t>(&step - script.Steps.data()));
        std::string answers = player->Do(step);
        watch.End();
        return answers;
      },
      [&] { return player->Shown(); });
}

// Which random scripts a run plays: Count of them from seed Seed, after the first First (so
// that "random-S-I" plays again alone with First I and Count 1); the first Cuts that fail are
// cut down.
struct TRandomRun {
  std::uint64_t Seed = 1;
  std::uint64_t Count = 0;
  std::uint64_t First = 0;
  std::uint64_t Cuts = 3;
};

// The run ZELLARO_RANDOM_SEED, ZELLARO_RANDOM_SCRIPTS, ZELLARO_RANDOM_FIRST and
// ZELLARO_RANDOM_CUTS ask for, `count` scripts of seed 1 where they say nothing.
inline TRandomRun RandomRunAsked(std::uint64_t count) {
  const auto setting = [](const char* name, std::uint64_t otherwise) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == 0 ? otherwise : std::stoull(value);
  };
  TRandomRun run;
  run.Seed = setting("ZELLARO_RANDOM_SEED", run.Seed);
  run.Count = setting("ZELLARO_RANDOM_SCRIPTS", count);
  run.First = setting("ZELLARO_RANDOM_FIRST", run.First);
  run.Cuts = setting("ZELLARO_RANDOM_CUTS", run.Cuts);
  return run;
}

struct TRandomRunCounts {
  std::uint64_t Scripts = 0;
  std::size_t Steps = 0;
  std::uint64_t Failed = 0;
};

// The counts' line, which scripts/soak.sh adds up.
inline std::string CountsLine(const TRandomRun& run, const TRandomRunCounts& counts) {
  return "random scripts of seed " + std::to_string(run.Seed) + ": " + std::to_string(counts.Scripts) +
         " scripts, " + std::to_string(counts.Steps) + " steps, " + std::to_string(counts.Failed) + " failed";
}

// Plays the run's scripts, each on a new window; `fault` gets one message for each script that
// fails: cut down, ready for window-scripts.txt, for the first Cuts of them, else its first fault.
inline TRandomRunCounts RunRandomScripts(const TRandomRun& run, const TNewPlayer& newPlayer,
                                         const std::function<void(const std::string&)>& fault) {
  TScriptGenerator generator(run.Seed);
  for (std::uint64_t i = 0; i < run.First; ++i) {
    generator.Next();
  }
  TRandomRunCounts counts;
  const auto fails = [&](const TScript& cut) { return !PlayScript(cut, newPlayer).empty(); };
  for (; counts.Scripts < run.Count; ++counts.Scripts) {
    const TScript script = generator.Next();
    counts.Steps += script.Steps.size();
    const std::vector<std::string> found = PlayScript(script, newPlayer);
    if (found.empty()) {
      continue;
    }
    if (counts.Failed++ >= run.Cuts) {
      fault(script.Name + " fails: " + found.front());
      continue;
    }
    const TScript shortest = Shortest(script, fails);
    std::string message = script.Name + " fails; cut down to " + std::to_string(shortest.Steps.size()) +
                          " of its " + std::to_string(script.Steps.size()) + " steps:\n" +
                          ScriptText(shortest);
    const std::vector<std::string> again = PlayScript(shortest, newPlayer);
    for (const std::string& line : again) {
      message += line + "\n";
    }
    // A fault that came and went: what the whole script first showed.
    if (again.empty()) {
      message += "which passed when played again; the whole script's first fault: " + found.front() + "\n";
    }
    fault(message);
  }
  return counts;
}

}  // namespace zellaro::testing
