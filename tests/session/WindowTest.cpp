/*
 * Runs each script from ReadScripts as a test of its own on a new TReferenceWindow and reports the
 * faults RunScript returns.
 */
#include <gtest/gtest.h>

#include "tests/support/TableCases.h"
#include "tests/support/WindowScripts.h"

namespace zellaro::testing {
namespace {

std::vector<TScript> Scripts() {
  return ReadScripts();
}

class WindowScripts : public ::testing::TestWithParam<TScript> {};

// The transcript every frontend must reproduce is the session's own.
TEST_P(WindowScripts, BringTheirAnswers) {
  TReferenceWindow window;
  // Both callbacks share one window, so Shown reflects the steps done so far.
  const std::vector<std::string> faults = RunScript(
      GetParam(), [&](const TScriptStep& step) { return window.Do(step); }, [&] { return window.Shown(); });
  for (const std::string& fault : faults) {
    // Non-fatal, so one run lists every fault of the script.
    ADD_FAILURE() << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Session, WindowScripts, ::testing::ValuesIn(Scripts()), TScriptName());

}  // namespace
}  // namespace zellaro::testing
