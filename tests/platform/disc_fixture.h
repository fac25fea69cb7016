// A small disc directory for the platform tests, made fresh for each test.
#pragma once
#include <gtest/gtest.h>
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
  std::filesystem::path root;
  void SetUp() override {
    root = std::filesystem::path(testing::TempDir()) /
           ("disc_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    disc_set_root(root.string());
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void put(const std::string& rel, const std::vector<u8>& data) { disc_write_file(root, rel, data); }
};
