// Files of a test run: a fresh directory per test and the lines of a trace.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

// A new empty directory named after the tag, the process and the running
// test, so parallel tests never share one.
inline std::filesystem::path temp_dir(const char* tag) {
  namespace fs = std::filesystem;
  fs::path d = fs::temp_directory_path() /
               (std::string("gh_") + tag + "_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
