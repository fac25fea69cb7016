// A fresh flash-memory directory for every test, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/vq_alloc.h"
#include "host/options.h"
#include "base/trace.h"
#include "platform/jx_nand.h"
#include "sdk/os_arena.h"
#include "sdk/nand.h"
#include "sdk/nand_host.h"

// Host files of a flash-memory directory rooted at root_.
struct NandFiles {
  // Host path of a flash path.
  std::string host(const std::string& flash) const { return root_ + flash; }
  std::string home(const char* name) const { return std::string(kNandHomeDir) + "/" + name; }

  void put(const std::string& flash, const std::vector<u8>& bytes) const {
    std::ofstream f(host(flash), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<u8> get(const std::string& flash) const {
    std::ifstream f(host(flash), std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
  }
  bool exists(const std::string& flash) const { return std::filesystem::exists(host(flash)); }
  // Host entries of the home directory (flash names or not).
  std::vector<std::string> home_entries() const {
    std::vector<std::string> r;
    for (auto& e : std::filesystem::directory_iterator(host(kNandHomeDir)))
      r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  std::string root_;
};

class NandDirTest : public testing::Test, public NandFiles {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gh_nand_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    g_host_options.nand = root_;
    nand_test_reset();
    ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
  }
  void TearDown() override {
    nand_test_reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
};

// The same with fresh heaps, an empty request queue and the trace in a file.
class NandQueueTest : public NandDirTest {
 protected:
  void SetUp() override {
    NandDirTest::SetUp();
    OSResetMemoryForTest();
    for (auto& h : gHeapInfo) h = nullptr;
    gHeapInfoCount = 0;
    heap_init();
    trace_ = root_ + "/trace.txt";
    gh_trace_open(trace_.c_str());
    tNQUE_Init();
  }
  void TearDown() override {
    gh_trace_close();
    NandDirTest::TearDown();
  }
  std::vector<std::string> trace_lines() const {
    std::ifstream f(trace_);
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }

  std::string trace_;
};
