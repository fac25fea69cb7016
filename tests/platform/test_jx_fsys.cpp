#include <fstream>
#include <sstream>
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "sdk/os.h"
#include "tools/lib/sl_writer.h"
#include "tests/platform/fs_fixture.h"

namespace {
// Turns of the file-system thread, each followed by the delivery of the
// disc's completions, until both rings are empty.
void run_until_idle() {
  while (tFQUE_safeGetWaitingNormalCmdNum() + tFQUE_safeGetStreamCmdWaitNum() > 0) fs_yield_frame();
}
u8* block(u32 n, u8 fill) {
  auto* p = static_cast<u8*>(_vq_malloc(n));
  std::memset(p, fill, n);
  return p;
}
}  // namespace

using FsThread = FsTest;

TEST_F(FsThread, StreamCommandIsServedBeforeAQueuedNormalOne) {
  put("movie.thp", pattern_bytes(4096, 1));
  put("data.bin", pattern_bytes(4096, 2));
  std::string trace = root.string() + "_trace.txt";
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  _FS_FILE* normal = FsOpen("data.bin", 0);
  _FS_FILE* stream = FsOpen("movie.thp", 0);
  stream->flag |= FS_FILE_STREAM;
  u8* a = block(4096, 0);
  u8* b = block(4096, 0);
  FsRead(normal, a, 4096);
  FsRead(stream, b, 4096);  // registered later
  EXPECT_EQ(tFQUE_safeGetWaitingNormalCmdNum(), 1);
  EXPECT_EQ(tFQUE_safeGetStreamCmdWaitNum(), 1);
  run_until_idle();
  gh_trace_close();
  std::ifstream f(trace);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string t = ss.str();
  std::filesystem::remove(trace);
  auto s1 = t.find("fs: start ring 1"), s0 = t.find("fs: start ring 0");
  ASSERT_NE(s1, std::string::npos) << t;
  ASSERT_NE(s0, std::string::npos) << t;
  EXPECT_LT(s1, s0) << t;
  EXPECT_TRUE(same(a, pattern_bytes(4096, 2)));
  EXPECT_TRUE(same(b, pattern_bytes(4096, 1)));
}

TEST_F(FsThread, CancelDropsWaitingReadsButKeepsTheClose) {
  put("a.bin", pattern_bytes(4096, 1));
  put("b.bin", pattern_bytes(4096, 2));
  _FS_FILE* fa = FsOpen("a.bin", 0);
  _FS_FILE* fb = FsOpen("b.bin", 0);
  u8* a = block(4096, 0);
  u8* b = block(4096, 0xEE);
  dvd_test_hold_reads(true);
  FsRead(fa, a, 4096);
  FsRead(fb, b, 2048);
  FsRead(fb, b + 2048, 2048);
  FsClose(fb);
  EXPECT_FALSE(tFSYS_Turn());  // a's read starts
  FsCancel(fb);
  EXPECT_EQ(tFQUE_safeGetCancelFp(), nullptr);  // b has nothing running
  dvd_test_hold_reads(false);
  run_until_idle();
  EXPECT_TRUE(same(a, pattern_bytes(4096, 1)));
  EXPECT_EQ(std::count(b, b + 4096, 0xEE), 4096);  // b's reads ran as no-ops
  EXPECT_EQ(fb->flag, 0);                          // its close still closed it
  EXPECT_EQ(fb->ncmd, 0);
  EXPECT_EQ(FsWork.open_num, 1);
}

TEST_F(FsThread, CancelOfTheRunningReadStopsTheTransfer) {
  put("a.bin", pattern_bytes(64 * 1024, 1));
  _FS_FILE* fa = FsOpen("a.bin", 0);
  u8* a = block(64 * 1024, 0);
  dvd_test_set_piece_size(1024);
  dvd_test_hold_reads(true);
  FsRead(fa, a, 32 * 1024);
  FsRead(fa, a + 32 * 1024, 32 * 1024);
  FsClose(fa);
  tFSYS_Turn();
  dvd_test_wait_settled();  // the first read runs and is held
  FsCancel(fa);
  EXPECT_EQ(tFQUE_safeGetCancelFp(), fa);
  // The next turn hands the cancel to the drive; only then does the hold end
  // (ended earlier, the read could finish before the cancel reached it).
  tFSYS_Turn();
  dvd_test_hold_reads(false);
  while (tFQUE_safeGetCancelFp()) fs_yield_frame();
  EXPECT_EQ(fa->err, DVD_STATE_CANCELED);
  run_until_idle();
  EXPECT_EQ(fa->flag, 0);
  EXPECT_EQ(FsWork.open_num, 0);
  EXPECT_EQ(std::count(a + 32 * 1024, a + 64 * 1024, 0), 32 * 1024);  // the second read never ran
}

TEST_F(FsThread, DriveStatesBecomeWarningCodes) {
  const std::pair<s32, s32> table[] = {{DVD_STATE_NO_DISK, 2}, {DVD_STATE_WRONG_DISK, 4}, {DVD_STATE_RETRY, 1},
                                       {DVD_STATE_COVER_OPEN, -1}, {DVD_STATE_END, -1}, {DVD_STATE_BUSY, -1}};
  for (auto [state, code] : table) {
    dvd_test_set_drive_state(state);
    tFSYS_Turn();
    EXPECT_EQ(tFSYS_GetWarningMsg(), code) << state;
    EXPECT_EQ(FsWork.status, state);
  }
  dvd_test_set_drive_state(-2);
  tFSYS_Turn();
  EXPECT_EQ(tFSYS_GetWarningMsg(), -1);
}

TEST_F(FsThread, AReadInAnErrorStateIsWatchedUntilTheDriveRecovers) {
  put("a.bin", pattern_bytes(2048, 3));
  _FS_FILE* fa = FsOpen("a.bin", 0);
  u8* a = block(2048, 0);
  dvd_test_set_read_error(DVD_STATE_RETRY);
  FsRead(fa, a, 2048);
  EXPECT_FALSE(tFSYS_Turn());
  dvd_test_wait_settled();
  EXPECT_TRUE(tFSYS_Turn());  // the same command again: sleep a retrace
  EXPECT_EQ(fa->err, DVD_STATE_RETRY);
  EXPECT_EQ(tFQUE_safeGetWaitingNormalCmdNum(), 1);  // still running
  dvd_test_set_read_error(0);
  run_until_idle();
  EXPECT_EQ(fa->err, 0);
  EXPECT_EQ(fa->read_size, 2048);
  EXPECT_TRUE(same(a, pattern_bytes(2048, 3)));
  EXPECT_TRUE(tFSYS_Turn());  // nothing to do
}

TEST_F(FsThread, ReadCallbackRunsWhenTheReadCompletes) {
  put("a.bin", pattern_bytes(512, 4));
  _FS_FILE* fa = FsOpen("a.bin", 0);
  static _FS_FILE* called;
  called = nullptr;
  FsReadReply(fa, block(512, 0), 512, [](_FS_FILE* f) { called = f; });
  run_until_idle();
  EXPECT_EQ(called, fa);
}

// With game threads running, the file-system thread is a thread of its own
// (priority 17) and a load waits frame by frame until it has the data.
TEST_F(FsThread, LoadsCompleteThroughTheFileSystemThread) {
  put("map/a.bin", pattern_bytes(700 * 1024, 9));
  put("movie.thp", pattern_bytes(4096, 1));
  int r = OSRunMainThread(
      [](void*) -> int {
        FsInit();
        if (!tFSYS_Running()) return 1;
        static int waits;
        waits = 0;
        fs_test_wait_hook = [] { ++waits; };
        s32 n = 0;
        void* p = FsAllocWX("map/a.bin", &n);
        fs_test_wait_hook = nullptr;
        if (!p || n != 700 * 1024 || !same(p, pattern_bytes(700 * 1024, 9))) return 2;
        if (waits < 1) return 3;  // it yielded while the thread read
        // A stream read registered after a normal one is still served first.
        _FS_FILE* normal = FsOpen("map/a.bin", 0);
        _FS_FILE* stream = FsOpen("movie.thp", 0);
        stream->flag |= FS_FILE_STREAM;
        static int order[2], k;
        k = 0;
        FsReadReply(normal, _vq_malloc(4096), 4096, [](_FS_FILE*) { order[k++] = 0; });
        FsReadReply(stream, _vq_malloc(4096), 4096, [](_FS_FILE*) { order[k++] = 1; });
        FsClose(normal);
        FsClose(stream);
        FsSync(1);
        while (tFQUE_safeGetStreamCmdWaitNum()) fs_yield_frame();
        if (k != 2 || order[0] != 1 || order[1] != 0) return 4;
        return FsWork.open_num == 0 ? 0 : 5;
      },
      nullptr);
  EXPECT_EQ(r, 0);
}

// A load issued from a task yields frame by frame while the file-system
// thread reads and a background function decodes; the frame keeps running.
TEST_F(FsThread, ALoadInATaskYieldsFrameByFrameAndCompletes) {
  static std::vector<u8> data;
  data = sl_make_sample(400 * 1024, 3);
  put("map/packed.bin", sl00_encode(data));
  int r = OSRunMainThread(
      [](void*) -> int {
        InitListAll();
        InitVqTsCommonGrp();
        FsInit();
        static void* got;
        static s32 size;
        static bool done;
        got = nullptr;
        done = false;
        _TsCreate(&TsCtrlGrp0, [](_TsSys*) {
          if (done) return;
          got = FsAllocWX("map/packed.bin", &size);
          done = true;
        }, 0x4000);
        int frames = 0;
        while (!done && frames < 600) {
          TsGrpExec(&TsCtrlGrp0);
          BgFuncSync();
          OSSleepTicks(OS_TIMER_CLOCK / 60);
          ++frames;
        }
        if (!done) return 1;
        if (frames < 2) return 2;  // it did yield
        if (size != static_cast<s32>(data.size()) || !same(got, data)) return 3;
        return 0;
      },
      nullptr);
  EXPECT_EQ(r, 0);
}

// 97 reads of 64 bytes each, from consecutive places of one file.
namespace {
constexpr int kRing = 96, kPiece = 64;
bool pieces_arrived(const u8* buf, int n) {
  auto want = pattern_bytes((kRing + 1) * kPiece, 5);
  return std::memcmp(buf, want.data(), static_cast<size_t>(n) * kPiece) == 0;
}
}  // namespace

// Without the file-system thread, a registration on a full ring carries out
// the oldest commands itself until a slot is free.
TEST_F(FsThread, AFullRingMakesRegistrationWaitForAFreeSlot) {
  put("a.bin", pattern_bytes((kRing + 1) * kPiece, 5));
  _FS_FILE* fa = FsOpen("a.bin", 0);
  u8* buf = block((kRing + 1) * kPiece, 0);
  const u32 reads = dvd_test_reads_done();
  for (int i = 0; i < kRing; ++i) FsRead(fa, buf + i * kPiece, kPiece);
  EXPECT_EQ(tFQUE_safeGetWaitingNormalCmdNum(), kRing);
  EXPECT_EQ(dvd_test_reads_done(), reads);  // nothing has run yet
  FsRead(fa, buf + kRing * kPiece, kPiece);
  EXPECT_LE(tFQUE_safeGetWaitingNormalCmdNum(), kRing);
  EXPECT_TRUE(pieces_arrived(buf, 1));  // the oldest was done to make room
  run_until_idle();
  EXPECT_TRUE(pieces_arrived(buf, kRing + 1));
  EXPECT_EQ(fa->ncmd, 0);
}

// With the thread running, the main thread (priority 16) fills the ring
// before the file-system thread (17) runs at all, and the 97th registration
// waits until the thread has finished the oldest command.
TEST_F(FsThread, AFullRingWaitsForTheFileSystemThread) {
  put("a.bin", pattern_bytes((kRing + 1) * kPiece, 5));
  int r = OSRunMainThread(
      [](void*) -> int {
        FsInit();
        if (!tFSYS_Running()) return 1;
        _FS_FILE* fa = FsOpen("a.bin", 0);
        auto* buf = static_cast<u8*>(_vq_malloc((kRing + 1) * kPiece));
        std::memset(buf, 0, (kRing + 1) * kPiece);
        static int k;
        k = 0;
        for (int i = 0; i <= kRing; ++i) {
          FsReadReply(fa, buf + i * kPiece, kPiece, [](_FS_FILE*) { ++k; });
          if (tFQUE_safeGetWaitingNormalCmdNum() > kRing) return 2;
          if (i == kRing - 1 && tFQUE_safeGetWaitingNormalCmdNum() != kRing) return 3;
        }
        if (!pieces_arrived(buf, 1)) return 4;
        FsSync(1);
        if (k != kRing + 1 || !pieces_arrived(buf, kRing + 1)) return 5;
        return fa->ncmd == 0 ? 0 : 6;
      },
      nullptr);
  EXPECT_EQ(r, 0);
}
