// Modules loaded from the disc through the file layer, linked and entered.
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_dll.h"
#include "engine/vq_elf.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "sdk/os.h"
#include "tests/platform/fs_fixture.h"
#include "tests/support/modules/modtest.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"
#include "tools/lib/sl_writer.h"

extern "C" char* gh_rt_strcpy(char*, const char*);

namespace {
std::vector<u8> built_module(const char* name) {
  return read_whole_file(std::string(GH_DISC_DIR) + "/dll/" + name);
}

// A disc with the test modules and this program's export list, less the
// names in `leave_out`.
class DllTest : public FsTest {
 protected:
  void SetUp() override {
    FsTest::SetUp();
    volatile auto keep = &gh_rt_strcpy;  // the runtime forwarder the modules use
    (void)keep;
    put("dll/modtest_a.dll", built_module("modtest_a.dll"));
    put("dll/scene268.dll", built_module("modtest_b.dll"));
    put("dll/packed.dll", sl01_encode(built_module("modtest_a.dll")));
    exports({});
    dll_heap_set(_vq_malloc(DLL_HEAP_SIZE), DLL_HEAP_SIZE);
  }
  void exports(const std::vector<std::string>& leave_out) {
    auto syms = exp_symbols_of(elf_read_file(read_whole_file("/proc/self/exe")));
    std::erase_if(syms, [&](const ExpSymbol& s) {
      return std::find(leave_out.begin(), leave_out.end(), s.name) != leave_out.end();
    });
    put("dll/system.exp", exp_build(syms));
  }
  static const ModTestEntry* entry(_DLL_HANDLE* h) { return static_cast<const ModTestEntry*>(h->entry.get()); }
};
}  // namespace

TEST_F(DllTest, LoadsLinksAndEntersAtOnceWithWait) {
  dll_initWX_file();
  _DLL_HANDLE* h = dll_open("dll/modtest_a.dll");
  EXPECT_EQ(dll_sync(h, 1), 0);
  ASSERT_EQ(h->state, DLL_STATE_LINKED);
  EXPECT_EQ(entry(h)->count(2), 42);
  EXPECT_EQ(entry(h)->hash("abc"), 0xE925D7BCu);
  EXPECT_LE(h->befor_size, h->after_size);  // shrunk to what the linked module keeps
  dll_close(h);
}

TEST_F(DllTest, MissingModuleLoadsTheFallbackAndCompressedModulesDecode) {
  dll_initWX_file();
  _DLL_HANDLE* h = dll_open("dll/no_such_scene.dll");
  EXPECT_STREQ(h->name, "dll/scene268.dll");
  ASSERT_EQ(dll_sync(h, 1), 0);
  EXPECT_EQ(entry(h)->count(1), 8);  // the fallback's own state
  _DLL_HANDLE* p = dll_open("dll/packed.dll");
  ASSERT_EQ(dll_sync(p, 1), 0);
  EXPECT_EQ(entry(p)->count(1), 41);
  dll_close(h);
  dll_close(p);
}

TEST_F(DllTest, ModuleWithLinkErrorsIsRefusedNamingTheMissingName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the disc's I/O thread runs
  exports({"_Z13calc_crc_codePKc"});
  dll_initWX_file();
  _DLL_HANDLE* h = dll_open("dll/modtest_a.dll");
  EXPECT_DEATH(dll_sync(h, 1), "modtest_a.dll has 1 link errors, first: _Z13calc_crc_codePKc");
}

TEST_F(DllTest, ClosingUnlinkedModulesReleasesThemLate) {
  dll_initWX_file();
  u32 before = vq_get_delay_free_count();
  dll_close(dll_open("dll/modtest_a.dll"));
  EXPECT_EQ(vq_get_delay_free_count(), before + 2);  // image and handle wait for the ring and 8 frames
}

// Without waiting, the module is pending while it is read and while a
// background function links it; the frame goes on meanwhile.
TEST_F(DllTest, BackgroundLinkTakesAtLeastTwoFrames) {
  int r = OSRunMainThread(
      [](void*) -> int {
        InitListAll();
        InitVqTsCommonGrp();
        FsInit();
        dll_initWX_file();
        _DLL_HANDLE* h = dll_open("dll/modtest_a.dll");
        int pending = 0;
        while (dll_sync(h, 0) && pending < 600) {
          ++pending;
          BgFuncSync();
          OSSleepTicks(OS_TIMER_CLOCK / 60);
        }
        if (pending < 2) return 1;
        if (h->state != DLL_STATE_LINKED || static_cast<const ModTestEntry*>(h->entry.get())->count(1) != 41) return 2;
        // Closed while its link runs: the link finishes, the module is never
        // entered, and only then is it released.
        _DLL_HANDLE* c = dll_open("dll/modtest_a.dll");
        for (int i = 0; i < 600; ++i) {
          dll_sync(c, 0);
          if (c->state == DLL_STATE_LINKING) break;
          OSSleepTicks(OS_TIMER_CLOCK / 60);
        }
        if (c->state != DLL_STATE_LINKING) return 5;
        u32 before = vq_get_delay_free_count();
        dll_close(c);
        if (vq_get_delay_free_count() != before) return 3;  // nothing released under the running link
        for (int i = 0; i < 10 && vq_get_delay_free_count() == before; ++i) {
          BgFuncSync();
          OSSleepTicks(OS_TIMER_CLOCK / 60);
        }
        return vq_get_delay_free_count() == before + 2 ? 0 : 4;
      },
      nullptr);
  EXPECT_EQ(r, 0);
}
