// Background loads driven frame by frame in one process: a fresh disc
// directory and heaps, the task groups, the module heap and this program's
// export list, a trace, and a frame that runs the loaders' task groups, the
// background functions and the frame-end releases.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dll.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "base/trace.h"
#include "tests/platform/fs_fixture.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"
#include "tests/support/own_exports.h"

class LoaderTest : public FsTest {
 protected:
  // Starts body as task code in control group 0 (it may yield);
  // task_done_ holds once it has returned. The test steps the frames.
  static void start_task(std::function<void()> body) {
    task_body_ = std::move(body);
    task_done_ = false;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      task_body_();
      task_done_ = true;
      TsDoneOne(t);
    }, 0x4000);
  }
  static inline std::function<void()> task_body_;
  static inline bool task_done_;
  std::filesystem::path trace_path;
  void SetUp() override {
    FsTest::SetUp();
    InitListAll();
    InitVqTsCommonGrp();
    trace_path = root.string() + "_trace.txt";
    ASSERT_TRUE(gh_trace_open(trace_path.c_str()));
  }
  void TearDown() override {
    gh_trace_close();
    std::filesystem::remove(trace_path);
    FsTest::TearDown();
  }
  // The module heap and this program's export list, for loads with modules.
  void modules() {
    put("dll/system.exp", gh_test::own_export_list());
    dll_heap_set(_vq_malloc(DLL_HEAP_SIZE), DLL_HEAP_SIZE);
    dll_initWX_file();
  }
  void from_disc(const std::string& rel, const std::string& as = "") {
    put(as.empty() ? rel : as, read_whole_file(std::string(GH_DISC_DIR) + "/" + rel));
  }
  static void frame() {
    TsGrpExec(&TsCtrlGrp0);
    TsGrpExec(&TsCtrlGrp1);
    TsGrpExec(&TsDrawGrp0);
    // The file-system thread's turns and the disc's completions: the reads
    // the tasks queued this frame are done by the next.
    TsWXFlag = 0;
    do fs_yield_frame();
    while (tFQUE_safeGetWaitingNormalCmdNum() > 0);
    BgFuncSync();
    vq_alloc_sync();
    ++FrameCount;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until `done` holds (at most 600).
  template <class F>
  static bool run_until(F done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Blocks of the current and the small heap, after the delayed frees.
  static s32 blocks() {
    frames(4);
    return vq_heap_info(gCurHeap)->block_num + vq_heap_info(gSmallHeap)->block_num;
  }
  // The trace so far (the file is read and started again).
  std::vector<std::string> seen;
  const std::vector<std::string>& trace() {
    gh_trace_close();
    for (auto& l : gh_test::read_lines(trace_path)) seen.push_back(l);
    gh_trace_open(trace_path.c_str());
    return seen;
  }
  // How many trace lines so far equal `line`.
  int trace_count(const std::string& line) {
    int k = 0;
    for (const auto& l : trace()) k += l == line;
    return k;
  }
  // Index of the first trace line equal to `line`, or -1.
  int trace_at(const std::string& line) {
    const auto& t = trace();
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == line) return int(i);
    return -1;
  }
  static bool has_dev_line(const char* text) {
    for (const auto& line : err_print_buf)
      if (std::strcmp(line, text) == 0) return true;
    return false;
  }
};
