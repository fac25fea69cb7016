// Modules loaded from the disc through the file layer, linked and entered.
#include <cstring>
#include <fstream>
#include <sstream>
#include "base/trace.h"
#include "engine/endian.h"
#include "engine/s_system.h"
#include "engine/vq_dll.h"
#include "engine/vq_elf.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "sdk/os.h"
#include "tests/platform/fs_fixture.h"
#include "scp_src/common/system_scenes.h"
#include "tests/support/modules/modtest.h"
#include "tests/support/own_exports.h"
#include "tests/support/own_program.h"
#include "tools/lib/elf_builder.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"
#include "tools/lib/sl_writer.h"

extern "C" char* gh_rt_strcpy(char*, const char*);
extern "C" int gh_rt_printf(const char*, ...);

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
  // `moved`: every address shifted, as in a list made for another build.
  void exports(const std::vector<std::string>& leave_out, u32 moved = 0) {
    std::vector<ExpSymbol> syms = gh_test::own_symbols();
    std::erase_if(syms, [&](const ExpSymbol& s) {
      return std::find(leave_out.begin(), leave_out.end(), s.name) != leave_out.end();
    });
    for (ExpSymbol& s : syms) s.addr += moved;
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

// The two test plug-ins of the disc, opened by name and called through their
// tables; scene269's console print goes into the trace.
TEST_F(DllTest, SystemTestModulesAnswerThroughTheirTables) {
  put("dll/scene269.dll", built_module("scene269.dll"));
  put("dll/scene270.dll", built_module("scene270.dll"));
  const std::string trace = root.string() + "_trace.txt";
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  dll_initWX_file();
  _DLL_HANDLE* t = dll_open("dll/scene269.dll");
  _DLL_HANDLE* m = dll_open("dll/scene270.dll");
  ASSERT_EQ(dll_sync(t, 1), 0);
  ASSERT_EQ(dll_sync(m, 1), 0);
  EXPECT_STREQ(t->name, "dll/scene269.dll");
  EXPECT_STREQ(m->name, "dll/scene270.dll");
  auto* tests = static_cast<const DllTestEntry*>(t->entry.get());
  EXPECT_EQ(tests->dll_test1(5), 1);
  EXPECT_EQ(tests->dll_test2(-12), 2);
  auto* movie = static_cast<const MovieTestEntry*>(m->entry.get());
  EXPECT_EQ(movie->movie_play(), 0);
  EXPECT_EQ(movie->movie_stop(), 0);
  EXPECT_EQ(movie->movie_status(), 0);
  EXPECT_EQ(movie->movie_pause(), 0);
  ASSERT_TRUE(gh_trace_close());
  std::stringstream text;
  text << std::ifstream(trace).rdbuf();
  EXPECT_NE(text.str().find("5 =========\n-12 =========\n"), std::string::npos) << text.str();
  dll_close(t);
  dll_close(m);
}

// The modules' printf: formatted into 256 bytes, nothing printed, the text
// (one newline dropped) into the trace, 0 returned.
TEST(ModulePrintf, GoesIntoTheTraceCutAt255Bytes) {
  const std::string trace = ::testing::TempDir() + "printf_trace_" + std::to_string(::getpid()) + ".txt";
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  const std::string long_text(300, 'x');
  testing::internal::CaptureStdout();
  EXPECT_EQ(gh_rt_printf("%s|%d\n", long_text.c_str(), 7), 0);
  EXPECT_EQ(gh_rt_printf("a\nb\n"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(gh_trace_close());
  std::stringstream text;
  text << std::ifstream(trace).rdbuf();
  EXPECT_EQ(text.str(), std::string(255, 'x') + "\na\nb\n");
  std::remove(trace.c_str());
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
        const s32 before = vq_get_delay_free_count();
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

TEST_F(DllTest, ExportListOfAnotherBuildStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  exports({}, 0x40);
  EXPECT_DEATH(dll_initWX_file(), "dll/system.exp was made for another build");
  exports({"gh_rt_memcpy", "memcpy"});
  EXPECT_DEATH(dll_initWX_file(), "dll/system.exp was made for another build: memcpy");
}

// A damaged entry, the address of a name modtest_a imports, is not linked
// against: a flipped byte (into the name's own code, or far off it) or
// another export's address. The module is refused naming the name.
TEST_F(DllTest, ExportWithAWrongAddressIsDroppedAndItsImporterRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string name = "_Z13calc_crc_codePKc";
  const std::vector<u8> list = read_whole_file(root / "dll/system.exp");
  const std::vector<ExpRow> rows = exp_read(list);
  const u32 real = exp_find(rows, name);
  ASSERT_NE(real, 0u);
  const s32 hash = static_cast<s32>(calc_crc_code(name.c_str()));
  const size_t at = 16 + 8 * static_cast<size_t>(std::find_if(rows.begin(), rows.end(), [&](const ExpRow& r) {
                                                   return r.hash == hash;
                                                 }) - rows.begin());
  for (u32 wrong : {real ^ 0x4u, real ^ 0x10000u, exp_find(rows, "strlen")}) {
    std::vector<u8> damaged = list;
    store_be32(&damaged[at + 4], wrong);
    put("dll/system.exp", damaged);
    dll_initWX_file();
    _DLL_HANDLE* h = dll_open("dll/modtest_a.dll");
    EXPECT_DEATH(dll_sync(h, 1), "modtest_a.dll has 1 link errors, first: " + name) << std::hex << wrong;
    dll_close(h);
  }
}

TEST_F(DllTest, FullFileTableStopsNamingTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int i = 0; i < FS_FILE_MAX; ++i) ASSERT_NE(FsOpen("dll/modtest_a.dll", 0), nullptr);
  EXPECT_DEATH(dll_initWX_file(), "Can't open dll/system.exp");
  EXPECT_DEATH(dll_open("dll/modtest_a.dll"), "Can't open dll/modtest_a.dll");
  EXPECT_DEATH(dll_open("dll/no_such_scene.dll"), "Can't open dll/no_such_scene.dll");
}

TEST_F(DllTest, MissingFallbackStopsNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::remove(root / "dll/scene268.dll");
  dll_initWX_file();
  EXPECT_DEATH(dll_open("dll/no_such_scene.dll"), "Can't open dll/scene268.dll");
}

// A declared decoded size that does not fit the heaps is refused before
// anything is allocated or cleared, whatever rounding up would make of it.
TEST_F(DllTest, CompressedModuleDeclaringAHugeSizeIsRefusedByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  dll_initWX_file();
  for (u32 declared : {0xFFFFFF81u, 0xFFFFFFFFu, 0x80000000u}) {
    std::vector<u8> file(32, 0);
    std::memcpy(file.data(), "SL00", 4);
    store_le32(&file[4], declared);
    put("dll/huge.dll", file);
    _DLL_HANDLE* h = dll_open("dll/huge.dll");
    EXPECT_DEATH(dll_sync(h, 1), "dll/huge.dll cannot be decoded: it declares " + std::to_string(declared) + " bytes")
        << declared;
    dll_close(h);
  }
}

// Module files the loader must refuse by name, though the block that holds
// them would make them look sound.
TEST_F(DllTest, DamagedModuleFilesAreRefusedByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  dll_initWX_file();
  // A section lying wholly past the file's end, inside the block's rounding.
  std::vector<u8> past = built_module("modtest_a.dll");
  ASSERT_LE(past.size() % 2048, 2048u - 16);
  const u64 shoff = load_le32(&past[40]);
  store_le32(&past[shoff + 24], static_cast<u32>(past.size()));  // null section: offset, size
  store_le32(&past[shoff + 32], 16);
  // .text and .bss lying past what the loader keeps: .rodata in front of them
  // is no longer allocated, so it does not count in the kept size.
  ElfBuilder b;
  b.ppc = false;
  b.rodata.assign(1024, 1);
  b.text = {0x31, 0xC0, 0xC3};  // xor eax, eax; ret
  b.bss_size = 64;
  std::vector<u8> cut = b.build();
  store_le32(&cut[load_le32(&cut[40]) + 64 + 8], 0);  // section 1 (.rodata): flags
  struct Case { const char* file; const std::vector<u8>* bytes; const char* why; } cases[] = {
      {"dll/past_end.dll", &past, "dll/past_end.dll is not a module image"},
      {"dll/cut.dll", &cut, "dll/cut.dll cannot be linked: allocated sections end past the kept size"},
  };
  for (const Case& c : cases) {
    put(c.file, *c.bytes);
    _DLL_HANDLE* h = dll_open(c.file);
    EXPECT_DEATH(dll_sync(h, 1), c.why);
    dll_close(h);
  }
  // The undamaged module loads.
  _DLL_HANDLE* h = dll_open("dll/modtest_a.dll");
  EXPECT_EQ(dll_sync(h, 1), 0);
  dll_close(h);
}
