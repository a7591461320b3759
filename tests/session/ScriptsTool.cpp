// The window's scripts from the session's side:
//   zellaro_scripts rewrite FILE       writes each step's answers in FILE as the session gives
//                                      them, keeping the placeholders written, and prints what changed
//   zellaro_scripts generate SEED N    prints N random scripts of that seed, with their answers

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RandomScripts.h"

namespace zt = zellaro::testing;

namespace {

// The session's answers written as the old ones were: each placeholder of the old side stands
// again for what it resolves to, where the new side has it.
std::string WrittenLike(const std::string& old, std::string answers) {
  std::size_t from = 0;
  for (std::size_t open = old.find('{'); open != std::string::npos; open = old.find('{', open + 1)) {
    const std::size_t close = old.find('}', open);
    const std::string placeholder = old.substr(open, close - open + 1);
    const std::string value = zt::Placeholder(placeholder.substr(1, placeholder.size() - 2));
    if (const std::size_t at = answers.find(value, from); at != std::string::npos) {
      answers.replace(at, value.size(), placeholder);
      from = at + placeholder.size();
    }
  }
  return answers;
}

int Rewrite(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    return 2;
  }
  std::stringstream whole;
  whole << in.rdbuf();
  const std::vector<zt::TScript> scripts = zt::ReadScripts(whole.str());
  // The answers of every step, in the file's order.
  std::vector<std::string> answers;
  for (const zt::TScript& script : scripts) {
    zt::TReferenceWindow window;
    for (const zt::TScriptStep& step : script.Steps) {
      answers.push_back(window.Do(step));
    }
  }
  std::istringstream lines(whole.str());
  std::string out;
  std::size_t next = 0;
  int changed = 0;
  bool inScript = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::string trimmed = zt::Trimmed(line);
    inScript = inScript || line.rfind("script ", 0) == 0;
    if (!inScript || trimmed.empty() || trimmed.front() == '#' || line.rfind("script ", 0) == 0) {
      out += line + "\n";
      continue;
    }
    const std::size_t arrow = line.find("=>");
    const std::string old = zt::Trimmed(line.substr(arrow + 2));
    const std::string& now = answers.at(next++);
    std::string rewritten = line;
    if (zt::Resolved(old) != now) {
      const std::string written = WrittenLike(old, now);
      rewritten = line.substr(0, arrow) + "=>" + (written.empty() ? "" : " " + written);
      std::cout << path << ":" << number << "\n  - " << zt::Trimmed(line) << "\n  + "
                << zt::Trimmed(rewritten) << "\n";
      ++changed;
    }
    out += rewritten + "\n";
  }
  std::ofstream(path) << out;
  std::cout << changed << " steps rewritten\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "rewrite") {
      return Rewrite(args[1]);
    }
    if (args.size() == 3 && args[0] == "generate") {
      zt::TScriptGenerator generator(std::stoull(args[1]));
      for (int i = 0, n = std::stoi(args[2]); i < n; ++i) {
        std::cout << zt::ScriptText(generator.Next()) << "\n";
      }
      return 0;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  std::cerr << "usage: zellaro_scripts rewrite FILE | generate SEED COUNT\n";
  return 2;
}
