// A small disc directory for the platform tests, made fresh for each test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>
#include "base/types.h"
#include "sdk/host_disc.h"
#include "tools/lib/disc_writer.h"

inline std::vector<u8> pattern_bytes(size_t n, u32 seed = 1) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return v;
}

class DiscTest : public testing::Test {
 protected:
  // The running test's name, a parameter's slash made a dot: one folder.
  static std::string test_name() {
    std::string n = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : n)
      if (c == '/') c = '.';
    return n;
  }
  std::filesystem::path root;
  void SetUp() override {
    // A death test's child (run again from the start, "threadsafe") sets up
    // a folder of its own beside its parent's, which the parent removes.
    const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    root = std::filesystem::path(testing::TempDir()) /
           ("disc_" + test_name() + "_" +
            std::to_string(child ? ::getppid() : ::getpid()) + (child ? "_child" : ""));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    disc_set_root(root.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
    for (const char* tail : {"_child", "_child_host", "_trace.txt"}) std::filesystem::remove_all(root.string() + tail);
  }
  void put(const std::string& rel, const std::vector<u8>& data) { disc_write_file(root, rel, data); }
};
