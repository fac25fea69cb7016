// A movie played in the middle of an event, over the real start-up: the
// scene hidden, paused and undrawn while it plays, the decide button's skip
// (a press from before the call does not count), the fades by option, and
// what is restored afterwards.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "engine/vq_disp.h"
#include "engine/vq_fb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "platform/jx_movie.h"
#include "platform/snd_if.h"
#include "script/scp_find.h"
#include "sdk/pad.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/movie_writer.h"

namespace {
constexpr u32 kBackdrop = 0x204060u << 8;

struct ScpMovie : gh_test::StartUp {
  static inline s32 skip, opt, result;
  static inline bool done;
  void SetUp() override {
    gh_test::StartUp::SetUp();
    // 40 pictures: the fade out starts at picture 8.
    disc_write_file(g_host_options.disc, "movie/forty.thp", movie_build(movie_bars(64, 48, 40, 0)));
    run_second_stage();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_VISIBLE;
    SetBkColor(kBackdrop);
  }
  // The controller's A button (decide) held or let go, from the next frame.
  static void press(bool down) {
    PadPortState p{};
    p.connected = true;
    p.status.button = down ? PAD_BUTTON_A : 0;
    pad_host_set(0, p);
  }
  // Pressed in frame n only; n < 0: in the -n-th frame of the movie's play.
  static std::function<void(int)> press_at(int n) {
    return [n, playing = 0, pressed = false](int f) mutable {
      playing += tMOVIE_IsPlay();
      const bool now = n >= 0 ? f == n : playing == -n;
      if (now) press(true);
      else if (pressed) press(false);
      pressed = now;
    };
  }
  void TearDown() override {
    if (tMOVIE_exist_flg) tMOVIE_Close();
    settle_reads();
    gh_test::StartUp::TearDown();
  }
  // Plays the movie in a task; `each` runs before every frame with the
  // frame's number. Answers the frames until the call returned.
  int play(s32 skip_, s32 opt_, const std::function<void(int)>& each = {}) {
    skip = skip_;
    opt = opt_;
    done = false;
    _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
      result = scp_movie_play("movie/forty.thp", skip, opt);
      done = true;
      TsDoneOne(t);
    }, 0x4000);
    int n = 0;
    for (; n < 400 && !done; ++n) {
      if (each) each(n);
      game_frame();
      dvd_test_wait_settled();
    }
    return n;
  }
};

TEST_F(ScpMovie, PlayedThroughTheSceneIsHiddenThenRestored) {
  // The movie's sound at 127 times the music volume, cut down: 63.5 is 63.
  const float music = GetBgmMasterVolume();
  SetBgmMasterVolume(0.5f);
  bool hidden = true, flagged = true, black = true;
  const int frames = play(0, 0, [&](int n) {
    if (!tMOVIE_IsPlay()) return;  // opening reads the file over a few frames
    hidden &= (Player1->stat & OBJ_STAT_VISIBLE) == 0;
    flagged &= (GameFlag & GAME_FLAG_MOVIE) != 0;
    black &= ScreenEnv.bk_color == 0;
  });
  SetBgmMasterVolume(music);
  EXPECT_EQ(count_trace("scp movie volume 63"), 1);
  EXPECT_TRUE(done);
  EXPECT_GE(frames, 40);  // 40 pictures
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(flagged);
  EXPECT_TRUE(black);
  EXPECT_NE(Player1->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_EQ(GameFlag & GAME_FLAG_MOVIE, 0u);
  EXPECT_EQ(ScreenEnv.bk_color, kBackdrop);
  EXPECT_NE(Player1->stat & OBJ_STAT_EVENT, 0u);  // the script's event end clears it
  EXPECT_EQ(tMOVIE_exist_flg, 0);
}

TEST_F(ScpMovie, TheDecideButtonSkipsButNotAPressFromBefore) {
  // A press read in the frame of the call, before it: played to its end.
  const int whole = play(1, 0, press_at(0));
  EXPECT_EQ(result, 0);
  // A press made while it plays stops it.
  const int skipped = play(1, 0, press_at(-10));
  EXPECT_EQ(result, 1);
  EXPECT_LT(skipped, whole);
  EXPECT_EQ(count_trace("scp movie skipped"), 1);
  // Without skip the press does nothing.
  play(0, 0, press_at(-10));
  EXPECT_EQ(result, 0);
}

TEST_F(ScpMovie, OptionsFadeAndLeaveTheSceneToTheCaller) {
  s32 fade_in_mode = 0, fade_in_frames = 0;
  play(0, 0x2 | 0x4, [&, seen = false](int) mutable {
    if (!seen && tMOVIE_IsPlay() && FadeEnv) {
      seen = true;
      fade_in_mode = FadeEnv->mode;
      fade_in_frames = FadeEnv->frame;
    }
  });
  EXPECT_NE(fade_in_mode & FADE_IN, 0);
  EXPECT_GE(fade_in_frames, 28);
  EXPECT_EQ(count_trace("scp movie fade out at frame 8"), 1);
  // Non-zero opt: still hidden, black and undrawn; the movie flag is gone.
  EXPECT_EQ(Player1->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_EQ(ScreenEnv.bk_color, 0u);
  EXPECT_EQ(GameFlag & GAME_FLAG_MOVIE, 0u);
}
}  // namespace
