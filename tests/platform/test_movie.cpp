// The movie service and its player over the real start-up: preloading,
// the frame pacing, the end of a movie without loop, placement, volume
// ramps, audio tracks, read errors and reopening.
#include <gtest/gtest.h>
#include <cstring>
#include <regex>
#include <string>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_sys.h"
#include "platform/jx_movie.h"
#include "platform/thp_simple.h"
#include "sdk/dvd.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/movie_writer.h"

#if GH_SANITIZE
#include <sanitizer/asan_interface.h>
#endif
namespace {
struct MovieRun : gh_test::StartUp {
  void start() { run_second_stage(); }
  // A playing movie keeps reading: close it, and let the last reads land.
  void TearDown() override {
    if (tMOVIE_exist_flg) tMOVIE_Close();
    settle_reads();
    gh_test::StartUp::TearDown();
  }
  void put(const char* name, const std::vector<u8>& bytes) { disc_write_file(g_host_options.disc, name, bytes); }
  // Runs `f` in a task (its reads wait frame by frame) until it has returned.
  static void in_task(void (*f)()) {
    static void (*cur)();
    static bool done;
    cur = f;
    done = false;
    _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
      cur();
      done = true;
      TsDoneOne(t);
    }, 0x4000);
    for (int i = 0; i < 300 && !done; ++i) {
      game_frame();
      dvd_test_wait_settled();
    }
    ASSERT_TRUE(done);
  }
  static void open(const char* name) {
    static const char* n;
    n = name;
    in_task([] { tMOVIE_Open(n); });
  }
  // Frames until the movie stops playing (at most `limit`); the pictures drawn.
  std::vector<std::pair<int, u32>> play(int limit) {
    for (int i = 0; i < limit && tMOVIE_IsPlay(); ++i) {
      game_frame();
      dvd_test_wait_settled();
    }
    std::vector<std::pair<int, u32>> drawn;
    std::regex re(R"(movie frame (\d+) retrace (\d+))");
    for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
      std::smatch m;
      if (std::regex_match(l, m, re)) drawn.emplace_back(std::stoi(m[1]), u32(std::stoul(m[2])));
    }
    return drawn;
  }
};

TEST_F(MovieRun, AFiveFrameMovieWithLoopedReadingPreloadsItTwice) {
  put("movie/five.thp", movie_build(movie_bars(64, 48, 5, 0)));
  start();
  open("movie/five.thp");
  for (u32 i = 0; i < kThpReadBuffers; ++i) {
    EXPECT_EQ(SimpleControl_.readBuffer[i].isValid, 1) << i;
    EXPECT_EQ(SimpleControl_.readBuffer[i].frameNumber, s32(i % 5)) << i;
  }
  EXPECT_EQ(SimpleControl_.preFetchState, 1);
  EXPECT_EQ(tMOVIE_end_frame, 5);
}

// Without loop the play flag drops in the frame that draws the last frame;
// a new picture comes at most every second retrace.
TEST_F(MovieRun, WithoutLoopPlayEndsWithTheLastFrameAtMostEverySecondRetrace) {
  put("movie/five.thp", movie_build(movie_bars(64, 48, 5, 0)));
  start();
  open("movie/five.thp");
  tMOVIE_Start();
  const auto drawn = play(100);
  EXPECT_EQ(tMOVIE_IsPlay(), 0);
  EXPECT_EQ(tMOVIE_frame, 4);
  std::vector<int> pictures;
  u32 last_new = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (pictures.empty() || pictures.back() != drawn[i].first) {
      if (!pictures.empty()) {
        EXPECT_GE(drawn[i].second - last_new, 2u) << "picture " << drawn[i].first;
      }
      pictures.push_back(drawn[i].first);
      last_new = drawn[i].second;
    }
  }
  EXPECT_EQ(pictures, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().first, 4);
}

TEST_F(MovieRun, PlacementVolumeAndTracks) {
  start();
  open("movie/tv_tennis01.thp");
  EXPECT_EQ(tMOVIE_draw_x, (640 - 320) / 2);
  tMOVIE_SetPos(320, 240);
  EXPECT_EQ(tMOVIE_draw_x, 160);
  EXPECT_EQ(tMOVIE_draw_y, 120);
  EXPECT_EQ(THPSimpleSetVolume(0, 0), 1);
  EXPECT_EQ(SimpleControl_.curVolume, 0.0f);
  EXPECT_EQ(THPSimpleSetVolume(200, 100000), 1);
  EXPECT_EQ(SimpleControl_.targetVolume, 127.0f);
  EXPECT_EQ(SimpleControl_.rampCount, 60000 * 48);
  EXPECT_FLOAT_EQ(SimpleControl_.deltaVolume, 127.0f / (60000 * 48));
  // Track 1 of a one-track movie: 4, and nothing decoded.
  EXPECT_EQ(THPSimpleDecode(1), 4);
  EXPECT_EQ(THP_db_elv[THP_db_write_no], 1) << "the video came first and was decoded";
  EXPECT_EQ(SimpleControl_.readBuffer[0].isValid, 1);
  EXPECT_EQ(SimpleControl_.nextDecodeIndex, 0);
}

// The volume index stays inside the table when a ramp rounds past its end.
TEST_F(MovieRun, TheMixStepClampsTheVolumeIndex) {
  start();
  open("movie/tv_tennis01.thp");
  ASSERT_EQ(THPSimpleDecode(0), 0);
  THPSimpleAudioStart();
  {
    std::lock_guard<std::mutex> lk(thp_audio_lock);
    SimpleControl_.curVolume = 126.9f;
    SimpleControl_.targetVolume = 127.0f;
    SimpleControl_.deltaVolume = 0.5f;
    SimpleControl_.rampCount = 8;
  }
  s16 block[kThpMixFrames * 2] = {};
  THPAudioMixCallback(block, kThpMixFrames);
  EXPECT_EQ(SimpleControl_.rampCount, 0);
  EXPECT_EQ(SimpleControl_.curVolume, 127.0f);
  THPSimpleAudioStop();
}

// A frame whose next-size word is 0 or larger than the read buffers stops
// the refilling: the movie runs out there instead of overrunning a buffer.
TEST_F(MovieRun, ABadFrameSizeMidPlayRunsTheMovieOut) {
  const std::pair<const char*, u32> files[] = {{"movie/bad0.thp", 0u}, {"movie/badbig.thp", 0x7FFFFFFFu}};
  for (const auto& [name, bad] : files) {
    std::vector<u8> f = movie_build(movie_bars(64, 48, 30, 0));
    const THPHeader h = thp_read_header(f.data());
    u64 at = h.movieDataOffsets, size = h.firstFrameSize;
    for (int n = 0; n < 12; ++n) {  // frame 12 names a bad size for frame 13
      const u32 next = load_be32(f.data() + at);
      at += size;
      size = next;
    }
    store_be32(f.data() + at, bad);
    put(name, f);
  }
  start();
  for (const auto& [name, bad] : files) {
    open(name);
    tMOVIE_SetLoop(1);
    tMOVIE_Start();
    const auto drawn = play(120);
    ASSERT_FALSE(drawn.empty()) << name;
    EXPECT_EQ(drawn.back().first, 12) << name;
    EXPECT_EQ(tMOVIE_IsPlay(), 1) << name << ": still playing, with nothing left to show";
    EXPECT_EQ(SimpleControl_.dvdError, 1) << name;
    tMOVIE_Close();
  }
  EXPECT_EQ(count_trace("does not fit; reading stops"), 2);
}

// One decompressor serves every decode of an open movie.
TEST_F(MovieRun, OpenStopCloseAndOpenAgain) {
  start();
  const u32 made = thp_decoders_created();
  open("movie/scene022_01.thp");
  tMOVIE_Start();
  for (int i = 0; i < 6; ++i) game_frame();
  EXPECT_GE(tMOVIE_frame, 1);
  EXPECT_EQ(thp_decoders_created(), made + 1);
  tMOVIE_Stop();
  EXPECT_EQ(tMOVIE_IsPlay(), 0);
  EXPECT_EQ(tMOVIE_exist_flg, 1);
  tMOVIE_Close();
  EXPECT_EQ(tMOVIE_exist_flg, 0);
  EXPECT_EQ(THPSimpleGetTotalFrame(), 0u);
  open("movie/scene022_01.thp");
  EXPECT_EQ(tMOVIE_exist_flg, 1);
  EXPECT_EQ(tMOVIE_end_frame, 30);
  EXPECT_EQ(SimpleControl_.readBuffer[9].frameNumber, 9);
  EXPECT_EQ(thp_decoders_created(), made + 2);
}

// A frame's transfer under way when the movie closes: the cancel ends it
// only after its piece, so the close waits for it before the block is
// freed. The freed read buffer, filled as its next owner would fill it,
// must keep its bytes once the read has run out.
TEST_F(MovieRun, CloseWaitsForTheRunningReadBeforeFreeing) {
  start();
  open("movie/scene022_01.thp");
  tMOVIE_Start();
  dvd_test_hold_mid_piece(true);
  dvd_test_hold_reads(true);
  for (int i = 0; i < 20 && !SimpleControl_.readProgress; ++i) game_frame();
  ASSERT_EQ(SimpleControl_.readProgress, 1);
  dvd_test_wait_settled();
  u8* const dest = SimpleControl_.readBuffer[SimpleControl_.readIndex].ptr;
  const u32 size = u32(SimpleControl_.readSize);
  // The close's wait is where the drive gets on with the held piece.
  fs_test_wait_hook = [] { dvd_test_hold_reads(false); };
  tMOVIE_Close();
  fs_test_wait_hook = nullptr;
  std::vector<u8> guard(size, 0xA5);
#if GH_SANITIZE
  // The sanitizer build marks the freed block; the guard bytes go there all the same.
  ASAN_UNPOISON_MEMORY_REGION(dest, size);
#endif
  std::memcpy(dest, guard.data(), size);
  dvd_test_hold_reads(false);
  dvd_test_hold_mid_piece(false);
  dvd_test_wait_settled();
  EXPECT_EQ(std::memcmp(dest, guard.data(), size), 0) << "the cancelled read wrote into the freed block";
}

TEST_F(MovieRun, DamagedMoviesDoNotOpen) {
  std::vector<u8> f = movie_build(movie_bars(64, 48, 2, 0));
  f[0] = 'X';
  put("movie/bad_magic.thp", f);
  put("movie/short.thp", std::vector<u8>(f.begin(), f.begin() + 40));
  start();
  static s32 results[3];
  in_task([] {
    results[0] = THPSimpleOpen("movie/bad_magic.thp");
    results[1] = THPSimpleOpen("movie/short.thp");
    results[2] = THPSimpleOpen("movie/missing.thp");
  });
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(results[2], 0);
  EXPECT_EQ(SimpleControl_.open, 0);
}
}  // namespace
