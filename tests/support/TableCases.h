#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zellaro::testing {

// Table rows that carry a `name` print as that name in failure messages.
template <class T>
requires requires(const T& row) {
  row.name;
}
void PrintTo(const T& row, std::ostream* os) {
  *os << row.name;
}

// Names the instantiated cases after their rows.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& testInfo) const {
    return testInfo.param.name;
  }
};

}  // namespace zellaro::testing
