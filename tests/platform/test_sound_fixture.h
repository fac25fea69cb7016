// A started sound service over a test archive written into a fresh disc
// directory. Rates are 48 kHz (the mixer's rate) so mixed levels are exact.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/s_system.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "sdk/host_audio_out.h"
#include "sdk/host_disc.h"
#include "host/options.h"
#include "sdk/host_if.h"
#include "platform/jx_sound.h"
#include "platform/snd_if.h"
#include "sdk/os_arena.h"
#include "sdk/os_thread.h"
#include "sdk/vi.h"
#include "tests/engine/test_vq_alloc_fixture.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/sound_archive_writer.h"

// Sound ids of the test archive.
enum : int {
  kBgmA = 0,      // player 0, loops: 300 Hz, peak 8000
  kLong1 = 1,     // players 1, 2, 3: three seconds
  kLong2 = 2,
  kLong3 = 3,
  kShort = 4,     // player 1: ends within one frame
  kLong4 = 5,     // players 4, 5, 6 (music class)
  kLong5 = 6,
  kLong6 = 7,
  kBgmB = 8,      // player 0, loops: 600 Hz, peak 2000
  kExtra = 9,     // player 1, in group 2 (not loaded at start)
  kTone = 10,     // player 1: 1200 Hz, peak 6000, ten frames
};
// Records of the sound-id table besides the named sounds.
inline constexpr u32 kCrcLow = 0x00000010, kCrcMid = 0x7FFFFFFF, kCrcHigh = 0x80000001, kCrcTop = 0xFFFFFFF0;

inline SoundArcDesc test_sound_archive() {
  constexpr u32 r = 48000;
  SoundArcDesc d;
  d.players = {{4, 0}, {64, 0}, {64, 0}, {64, 0}, {4, 0}, {4, 0}, {4, 0}};
  d.group_count = 3;
  auto wave = [&](std::vector<s16> pcm, u32 rate, u32 group) {
    SoundArcWave w;
    w.pcm = std::move(pcm);
    w.rate = rate;
    w.group = group;
    d.waves.push_back(std::move(w));
    return static_cast<u32>(d.waves.size() - 1);
  };
  const u32 bgm_a = wave(sound_tone(r, r, 300.0f, 8000.0f), r, 1);
  const u32 bgm_b = wave(sound_tone(r, r, 600.0f, 2000.0f), r, 1);
  const u32 lng = wave(sound_tone(8000, 3 * 8000, 200.0f, 3000.0f), 8000, 1);
  const u32 sht = wave(sound_tone(r, 100, 1000.0f, 3000.0f), r, 1);
  const u32 extra = wave(sound_tone(r, r, 500.0f, 3000.0f), r, 2);
  const u32 tone = wave(sound_tone(r, 16000, 1200.0f, 6000.0f), r, 1);
  d.sounds = {{"bgm_a", 0, 127, true, bgm_a},  {"se_long1", 1, 127, false, lng},
              {"se_long2", 2, 127, false, lng}, {"se_long3", 3, 127, false, lng},
              {"se_short", 1, 127, false, sht}, {"se_long4", 4, 127, false, lng},
              {"se_long5", 5, 127, false, lng}, {"se_long6", 6, 127, false, lng},
              {"bgm_b", 0, 127, true, bgm_b},   {"se_extra", 1, 127, false, extra},
              {"se_tone", 1, 127, false, tone}};
  return d;
}

class SoundTest : public HeapTest {
 protected:
  // Tests that record the output open their WAV file before this runs.
  void SetUp() override {
    HeapTest::SetUp();  // fresh game memory and heap table
    heap_init();
    InitListAll();
    InitVqTsCommonGrp();
    disc_ = std::filesystem::path(testing::TempDir()) / ("sound_disc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(disc_);
    SoundArcDesc d = test_sound_archive();
    disc_write_file(disc_, "sound/tavrin.brsar", sound_archive_build(d));
    std::vector<std::pair<u32, s32>> ids = {{kCrcLow, 101}, {kCrcMid, 102}, {kCrcHigh, 103}, {kCrcTop, 104}};
    for (size_t i = 0; i < d.sounds.size(); ++i)
      ids.emplace_back(calc_crc_code(d.sounds[i].name.c_str()), static_cast<s32>(i));
    disc_write_file(disc_, "sound/sound_id.bin", sound_id_table_build(ids));
    disc_set_root(disc_.string());
    g_host_options.headless = true;
    g_host_if.headless = true;
  }
  // Runs a test body as the main game thread, after the sound start-up.
  void run(std::function<void()> body) {
    static std::function<void()>* cur;
    cur = &body;
    int rc = OSRunMainThread(
        [](void*) -> int {
          VIInit();
          FsInit();
          // The start-up waits frame by frame, so it runs in a task, as the
          // system start-up does; frames go on until it has ended.
          static bool started;
          started = false;
          _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
            tSOUND_Init();
            tSARC_SearchListReadWX();
            started = true;
            TsDoneOne(t);
          }, 0x10000);
          for (int i = 0; i < 600 && !started; ++i) {
            TsGrpExec(&TsCtrlGrp1);
            BgFuncSync();
            vq_alloc_sync();
            VIWaitForRetrace();
          }
          EXPECT_TRUE(started);
          snd_if_reset();
          (*cur)();
          return 0;
        },
        nullptr);
    EXPECT_EQ(rc, 0);
  }
  void TearDown() override {
    snd::SoundSystem::ShutdownSoundSystem();
    std::filesystem::remove_all(disc_);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tSOUND_Update();
      SoundSync();
      BgFuncSync();
      VIWaitForRetrace();
    }
  }
  static int in_use() {
    int n = 0;
    for (const tSARC_HANDLE& h : tSARC_handle) n += h.own >= 0 ? 1 : 0;
    return n;
  }
  static int active() { return tSARC_GetApPtr()->GetActiveSoundCount(); }

  std::filesystem::path disc_;
};
