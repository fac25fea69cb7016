// A case of a parameterised table whose body runs on the fixture: its name
// names the test, and gtest prints the case by that name.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <gtest/gtest.h>

namespace gh_test {
template <class Fixture>
struct NamedCase {
  const char* name;
  std::function<void(Fixture&)> run;
};
template <class Fixture>
void PrintTo(const NamedCase<Fixture>& c, std::ostream* os) {
  *os << c.name;
}
// The test name of a case: INSTANTIATE_TEST_SUITE_P(..., ValuesIn(kCases), case_name).
inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };
}  // namespace gh_test
