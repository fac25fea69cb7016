// Fades, stage sound and the calendar of the script interface: the fade
// bits of each fill, the stage words, the day and time with the bank
// interest.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_fb.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "platform/snd_if.h"
#include "script/scp_fade.h"
#include "script/scp_if.h"
#include "tests/game/test_loader_fixture.h"

namespace {
class ScpFade : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    scp_stub_test_reset();
    FadeEnv = nullptr;
  }
  // The cell must leave its program list before the pointer is dropped, or it would stay linked
  // with FadeEnv no longer leading to it.
  static void fade_clear() {
    if (FadeEnv) DeletePrgList(&FadeEnv->cell);
    FadeEnv = nullptr;
  }
};

TEST_F(ScpFade, EachFillAddsItsBitAndFillOneDrawsIntoThePostEffectList) {
  // The buffer gives PostEffectPrim a distinct address to compare FadeEnv->plist with; the old
  // pointer is put back after the last case.
  alignas(16) static u8 post[64];
  _PRIM_LIST* const kept = PostEffectPrim;
  PostEffectPrim = reinterpret_cast<_PRIM_LIST*>(post);
  // The expected mode is the type with the fill's bit or-ed in: type 8 with fill 1 gives 8 |
  // 0x20000 = 0x20008. Fills 0, 4 and -1 add nothing, and a high bit already in the type, as in
  // 0x40004, is kept.
  struct Case {
    s32 type, fill, mode;
    bool post_list;
  } cases[] = {
      {8, 0, 8, false},         {8, 1, 0x20008, true},  {4, 2, 0x10004, false},
      {9, 3, 0x80009, false},   {8, 4, 8, false},       {0x40004, -1, 0x40004, false},
  };
  for (const Case& c : cases) {
    fade_clear();
    EXPECT_NE(scp_fade_is_end(), 0) << c.fill;
    scp_fade_set(c.type, 20, c.fill);
    ASSERT_NE(FadeEnv, nullptr);
    EXPECT_EQ(FadeEnv->mode, c.mode) << c.fill;
    EXPECT_EQ(FadeEnv->plist == PostEffectPrim, c.post_list) << c.fill;
    EXPECT_EQ(scp_fade_is_end(), 0) << c.fill;
  }
  fade_clear();
  PostEffectPrim = kept;
  EXPECT_EQ(trace_count("fade 8 20 1"), 1);
}

TEST_F(ScpFade, StageSoundWordsCopiesAndTheAmbientStop) {
  // A 0 for either group or for the id is stored as -1.
  scp_set_stage_sound(12, 0, 7, 0);
  EXPECT_EQ(scp_get_stage_bgm(), 12);
  EXPECT_EQ(stage_se_grp, -1);
  EXPECT_EQ(stage_se_grp2, 7);
  EXPECT_EQ(stage_se_id, -1);
  scp_set_stage_sound(-1, 3, 0, 9);  // negative music stays as given
  EXPECT_EQ(scp_get_stage_bgm(), -1);
  EXPECT_EQ(_stage_se_grp, -1);  // nothing copied before the push
  scp_push_stage_sound();
  EXPECT_EQ(_stage_bgm_no, -1);
  EXPECT_EQ(_stage_se_grp, 3);
  EXPECT_EQ(_stage_se_grp2, -1);
  EXPECT_EQ(_stage_se_id, 9);
  // With a handle present the first stop resets it to -1, so the second finds none and answers -1.
  stage_se_hd = 5;
  EXPECT_NE(scp_stop_stage_se(), -1);
  EXPECT_EQ(stage_se_hd, -1);
  EXPECT_EQ(scp_stop_stage_se(), -1);
}

// Day d, tick, balances and the scripts' day counter, then one operation.
TEST_F(ScpFade, CalendarAndInterestCases) {
  struct Case {
    const char* what;
    u32 day, tick;
    s32 bank, bank2;
    s32 set_day, set_tick;  // set_day < -1000: a day pass
    u32 want_day, want_tick;
    s32 want_bank, want_bank2;
    bool counter_cleared;
  };
  constexpr s32 kPass = -100000;
  // Interest is paid for each day moved forward: three days turn 20000 into 20300, and 997 to the
  // clamped 999 pays two days, giving 20200. Staying on a day or going back pays none. The
  // scripts' counter survives only a time set within the same day.
  const Case cases[] = {
      {"a day", 10, 3000, 9999, 10000, kPass, 0, 11, 0, 10098, 10100, true},
      {"day 999 stays", 999, 3000, 9999, 20000, kPass, 0, 999, 0, 9999, 20000, true},
      {"small and top balances", 5, 0, 99, 999999999, kPass, 0, 6, 0, 99, 999999999, true},
      {"three days", 10, 0, 20000, 99, 13, 27000, 13, 27000, 20300, 99, true},
      {"same day, tick clamped", 10, 0, 20000, 9999, 10, 60000, 10, 54000, 20000, 9999, false},
      {"an earlier day pays none", 10, 0, 20000, 9999, 4, -5, 4, 0, 20000, 9999, true},
      {"day clamped to 999", 997, 0, 20000, 100, 5000, 1, 999, 1, 20200, 102, true},
      {"negative day is 0", 3, 0, 20000, 100, -7, 1, 0, 1, 20000, 100, true},
      {"balances beyond the range", 1, 0, INT_MAX, -500, kPass, 0, 2, 0, 999999999, 0, true},
      {"interest beyond the int range", 1, 0, INT_MAX - 50, 0, 4, 0, 4, 0, 999999999, 0, true},
  };
  for (const Case& c : cases) {
    // The middle field starts at 2 and scp_game_time_set is handed 77 for it, yet it must read 0
    // after either operation.
    GameEnv.headline.day_time = game_day_time_pack(c.day, 2, c.tick);
    GameEnv.bank = c.bank;
    GameEnv.bank2 = c.bank2;
    flag_int_set(6, 4);
    if (c.set_day == kPass) {
      scp_event_day_pass();
    } else {
      scp_game_time_set(c.set_day, 77, c.set_tick);
    }
    EXPECT_EQ(game_day(GameEnv.headline), c.want_day) << c.what;
    EXPECT_EQ(scp_days_get(), s32(c.want_day)) << c.what;
    EXPECT_EQ(game_time(GameEnv.headline), 0u) << c.what;
    EXPECT_EQ(game_tick(GameEnv.headline), c.want_tick) << c.what;
    EXPECT_EQ(GameEnv.bank, c.want_bank) << c.what;
    EXPECT_EQ(GameEnv.bank2, c.want_bank2) << c.what;
    EXPECT_EQ(flag_int(6), c.counter_cleared ? 0 : 4) << c.what;
  }
  EXPECT_EQ(trace_count("day passed 11 tick 0 bank 10098 10100"), 1);
  EXPECT_EQ(trace_count("time set 13 tick 27000 bank 20300 99"), 1);
}

TEST_F(ScpFade, OneDayOfInterest) {
  // One day pays a hundredth, rounded down and at most 100: 9999 earns 99, while 10000 and 20000
  // both earn 100. Negative balances become 0 and INT_MAX stays put instead of overflowing. The
  // 999999999 limit is not applied here: 2000000000 grows to 2000000100.
  struct Case {
    s32 v, want;
  } cases[] = {{9999, 10098}, {10000, 10100}, {20000, 20100}, {99, 99},       {100, 101},
               {0, 0},        {-500, 0},      {INT_MAX, INT_MAX}, {INT_MIN, 0}, {2000000000, 2000000100}};
  for (const Case& c : cases) EXPECT_EQ(bank_interest_day(c.v), c.want) << c.v;
}
}  // namespace
