// The file layer over a fresh disc directory and fresh heaps. Before the
// thread system runs, waits run the file-system thread's turns inline.
#pragma once
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "platform/jx_fsys.h"
#include "platform/jx_hfio.h"
#include "sdk/os_arena.h"
#include "tests/platform/disc_fixture.h"

class FsTest : public DiscTest {
 protected:
  std::filesystem::path host;
  void SetUp() override {
    DiscTest::SetUp();
    host = root.string() + "_host";
    std::filesystem::create_directories(host);
    hfio_set_root(host.string());
    OSResetMemoryForTest();
    heap_init();
    FsInit();
  }
  void TearDown() override {
    hf_test_reset();
    std::filesystem::remove_all(host);
    DiscTest::TearDown();
  }
  static bool same(const void* p, const std::vector<u8>& v) { return std::memcmp(p, v.data(), v.size()) == 0; }
};
