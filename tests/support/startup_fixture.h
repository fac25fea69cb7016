// Tests on the real start-up: a directory of their own per test (flash
// memory, trace), a copy of the synthetic disc, InitSystem run in SetUp.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "sdk/host_disc.h"
#include "host/options.h"
#include "base/trace.h"
#include "sdk/os_arena.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"
#include "tests/support/own_exports.h"
#include "tests/support/own_program.h"
#include "tests/support/temp_dirs.h"

namespace gh_test {

inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

// The running test's name, its parameter's slash made a dot: one folder.
inline std::string test_name_for_path() {
  std::string n = testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : n)
    if (c == '/') c = '.';
  return n;
}

// A fresh directory named after the tag, the process and the running test;
// it goes when the test passes.
inline std::filesystem::path temp_dir(const char* tag) {
  namespace fs = std::filesystem;
  // A death test's child (run again from the start, "threadsafe") makes its
  // folder beside its parent's, which the parent removes with its own.
  const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
  const std::string name = std::string("gh_") + tag + "_" + std::to_string(child ? ::getppid() : ::getpid()) + "_" +
                           test_name_for_path();
  fs::path d = fs::temp_directory_path() / (child ? name + ".child" : name);
  fs::remove_all(d);
  fs::create_directories(d);
  if (!child) {
    remove_when_passed(d);
    remove_when_passed(fs::temp_directory_path() / (name + ".child"));
  }
  return d;
}

// A copy of the synthetic disc in `dir` whose export list is this program's:
// the loader refuses a list made for another program (gamehost's), and the
// disc's modules link against this one.
inline std::filesystem::path disc_with_own_exports(const std::filesystem::path& dir) {
  std::filesystem::path disc = dir / "disc";
  std::filesystem::copy(GH_DISC_DIR, disc, std::filesystem::copy_options::recursive);
  disc_write_file(disc, "dll/system.exp", own_export_list());
  return disc;
}

// A copy of the synthetic disc in `dir` without the developer start file:
// gamehost then makes the plain start.
inline std::filesystem::path plain_start_disc(const std::filesystem::path& dir) {
  std::filesystem::path disc = dir / "disc";
  std::filesystem::copy(GH_DISC_DIR, disc, std::filesystem::copy_options::recursive);
  std::filesystem::remove(disc / "system/start_fld.txt");
  return disc;
}

// gamehost runs in tests are headless, unpaced and --shots-only: what no
// screenshot shows is not rasterised.
//
// Runs gamehost headless and unpaced for `frames` frames on a copy of the
// default disc (under dir/disc) whose map viewer's module is replaced by the
// module `scene`; the start-up's first change falls back to it. Returns the
// trace's path, or an empty path when gamehost did not exit with 0. `extra`
// is added to gamehost's options.
inline std::filesystem::path run_scene_on_disc_copy(const std::filesystem::path& dir, const char* scene,
                                                    int frames, const std::string& extra = "") {
  namespace fs = std::filesystem;
  fs::path disc = dir / "disc";
  fs::copy(GH_DISC_DIR, disc, fs::copy_options::recursive);
  fs::copy_file(disc / "dll" / (std::string(scene) + ".dll"), disc / "dll/scene268.dll",
                fs::copy_options::overwrite_existing);
  fs::remove(disc / "system/start_fld.txt");  // the plain start
  fs::path trace = dir / "trace.txt";
  std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + disc.string() + " --nand " +
                    (dir / "nand").string() + " --headless --unpaced --shots-only --frames " + std::to_string(frames) +
                    " --trace " + trace.string() + " " + extra + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) && WEXITSTATUS(st) == 0 ? trace : fs::path();
}

// Runs gamehost headless and unpaced on the build's disc for `frames`
// frames, flash memory in dir/nand; the lines of its trace, or none when it
// did not exit with 0 (the caller's assertion on them fails).
inline std::vector<std::string> run_gamehost_trace(const std::filesystem::path& dir, int frames) {
  const std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + GH_DISC_DIR +
                          " --headless --unpaced --shots-only --frames " + std::to_string(frames) + " --nand " +
                          (dir / "nand").string() + " --trace " + (dir / "trace.txt").string() + " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return {};
  return read_lines(dir / "trace.txt");
}

// Runs gamehost headless and unpaced on the build's disc for `frames`
// frames with the scripted input `input` (written to dir/input.txt), flash
// memory in dir/nand, the trace in dir/trace.txt and a screenshot of each
// frame of `shots` in dir; true when it exited with 0. `extra` goes on the
// command line as it is (a host folder, another disc).
inline bool run_gamehost_scripted(const std::filesystem::path& dir, int frames, const std::string& input,
                                  std::initializer_list<int> shots, const std::string& extra = "") {
  std::filesystem::create_directories(dir / "nand");
  std::ofstream(dir / "input.txt") << input;
  // The build's disc unless `extra` names one (an option is given once).
  const std::string disc = extra.find("--disc") == std::string::npos ? std::string("--disc ") + GH_DISC_DIR + " " : "";
  std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost " + disc + extra + " --nand " +
                    (dir / "nand").string() +
                    " --headless --unpaced --shots-only --frames " + std::to_string(frames) + " --input " +
                    (dir / "input.txt").string() + " --screenshot-dir " + dir.string() + " --trace " +
                    (dir / "trace.txt").string();
  for (int f : shots) cmd += " --screenshot " + std::to_string(f);
  return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

struct StartUp : testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    OSResetMemoryForTest();
    dir = temp_dir("startup");
    g_host_options.disc = disc_with_own_exports(dir).string();
    disc_set_root(g_host_options.disc);  // the disc is taken from the options once a process
    g_host_options.nand = (dir / "nand").string();
    ASSERT_TRUE(gh_trace_open((dir / "trace.txt").c_str()));
    FrameCount = FrameCount2 = 0;  // the frame counters as at power on
    InitSystem();
  }
  void TearDown() override {
    gh_trace_close();
    std::filesystem::remove_all(dir);
  }
  // Runs the second start-up stage in a task, frame by frame, to its end.
  void run_second_stage();
  // Frames until no disc read is left in flight (before the test ends).
  static void settle_reads();
  // Trace lines so far that contain `needle`.
  int count_trace(const std::string& needle) {
    int n = 0;
    for (const std::string& l : read_lines(dir / "trace.txt")) n += l.find(needle) != std::string::npos;
    return n;
  }
  // The line number of the first line containing `needle`, -1 when none.
  int trace_line(const std::string& needle) {
    std::vector<std::string> lines = read_lines(dir / "trace.txt");
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace gh_test

#include "engine/mainloop.h"
#include "engine/vq_sys.h"
#include "sdk/dvd.h"
inline void gh_test::StartUp::settle_reads() {
  for (int i = 0; i < 4; ++i) {
    dvd_test_wait_settled();
    game_frame();
  }
  dvd_test_wait_settled();
}
inline void gh_test::StartUp::run_second_stage() {
  static const std::string done_line = "init second stage done";
  _TsCreate(&TsCtrlGrp2, [](_TsSys*) { InitSystemWX(); }, 0x4000);
  // Each frame reads only the whole lines the trace gained since the last
  // (it only grows), not the trace again from its start.
  std::streamoff seen = 0;
  const auto done_yet = [&] {
    std::ifstream f(dir / "trace.txt", std::ios::binary);
    f.seekg(seen);
    const std::string rest{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const size_t end = rest.rfind('\n');
    if (end == std::string::npos) return false;
    seen += std::streamoff(end + 1);
    return rest.find(done_line) < end;
  };
  for (int i = 0; i < 120 && !done_yet(); ++i) {
    game_frame();
    dvd_test_wait_settled();
  }
  ASSERT_EQ(count_trace(done_line), 1);
}
