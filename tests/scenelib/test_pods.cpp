// The pod units of the shared scene library as host code: the six cue
// tables as written out, the cues firing once each and ending their
// animation, a missing animation firing every cue at once, the gate men's
// pops (scales, two at once, none for a gate man the map lacks) and the
// walk-out's stop range.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "engine/vq_fld.h"
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class SceneLibPod : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();
    pod_check_flag = pod_check_sound = 0;
    se_fld = -1;
    se_check = 0;
    std::memset(sound_on, 0, sizeof sound_on);
    std::memset(sound_on2, 0, sizeof sound_on2);
    for (auto& g : gate_man) g = {};
    for (auto& c : gate_man_chk) c = 0;
    for (auto& o : gate_in_obj) o = nullptr;
    Player1 = obj_create(1);
  }
};

struct Cue {
  s32 frame, se;
  u32 extra;
};

// The tables as the cue list gives them: frame, sound, extras.
TEST(SceneLibPods, TheSixCueTables) {
  constexpr u32 K = POD_CUE_KEEP_SE, S = POD_CUE_STOP_SE, H = POD_CUE_HIDE, W = POD_CUE_SHOW,
                P = POD_CUE_PET_HIDE, M0 = POD_CUE_MARK0, M1 = POD_CUE_MARK1, M2 = POD_CUE_MARK2;
  const std::vector<std::vector<Cue>> want = {
      {{0, 430, K}, {220, 431, S}, {280, 432, M1}, {500, 432, 0}, {625, 433, H | M2}, {660, 434, 0}},
      {{0, 430, K}, {220, 431, S | W | P}, {280, 432, 0}},
      {{95, 432, M1}, {340, 432, 0}, {455, 433, H | M2}, {485, 434, 0}},
      {{150, 431, W | P | M1}, {240, 432, M2}, {510, 432, 0}, {630, 433, M0}},
      {{110, 432, M1}, {380, 432, 0}, {510, 433, H | M2}, {550, 434, 0}},
      {{240, 431, W}, {395, 432, M1}, {665, 432, 0}, {785, 433, 0}},
  };
  for (s32 t = 0; t < kPodCueTables; ++t) {
    ASSERT_EQ(pod_cue_tables[t].n, s32(want[t].size())) << t;
    for (s32 i = 0; i < pod_cue_tables[t].n; ++i) {
      EXPECT_EQ(pod_cue_tables[t].cues[i].frame, want[t][i].frame) << t << " " << i;
      EXPECT_EQ(pod_cue_tables[t].cues[i].se, want[t][i].se) << t << " " << i;
      EXPECT_EQ(pod_cue_tables[t].cues[i].extra, want[t][i].extra) << t << " " << i;
    }
  }
}

// The departure frame by frame: a cue fires once its frame is passed (at
// frame 1 for cue 0), never twice; the first sound is stopped at 220; the
// marks come at 280 and 625, the party is hidden at 625; past 660 the
// animation is over.
TEST_F(SceneLibPod, DepartureCuesFireOnceEachAndEndTheAnimation) {
  Player1->stat |= OBJ_STAT_VISIBLE;
  pod_check_flag = 1;
  std::vector<s32> marks;
  for (s32 f = 0; f <= 661; ++f) {
    scp_pod_cues(pod_cue_tables[0], f, sound_on);
    if (f == 0) {
      EXPECT_EQ(sound_on[0], 0);
    }
    if (f == 1) {
      EXPECT_EQ(sound_on[0], 1);
    }
    if (f == 220) {
      EXPECT_EQ(sound_on[1], 0);
    }
    if (f == 221) {
      EXPECT_EQ(se_fld, -1);
    }
    if (marks.empty() || marks.back() != pod_check_sound) marks.push_back(pod_check_sound);
    if (f == 625) {
      EXPECT_NE(Player1->stat & OBJ_STAT_VISIBLE, 0u);
    }
    if (f == 626) {
      EXPECT_EQ(Player1->stat & OBJ_STAT_VISIBLE, 0u);
    }
    if (f <= 660) {
      EXPECT_EQ(pod_check_flag, 1) << f;
    }
  }
  EXPECT_EQ(marks, (std::vector<s32>{0, 1, 2}));
  EXPECT_EQ(pod_check_flag, 0);
  for (s32 i = 0; i < 6; ++i) EXPECT_EQ(sound_on[i], 1) << i;
  EXPECT_EQ(trace_count("se play 432"), 2);
  EXPECT_EQ(trace_count("se play 434"), 1);
}

// A station whose departure or arrival sub-field never loaded: every cue
// of that animation fires at the first look, so the marks the main script
// waits for are given and the animation ends; a development line says so.
TEST_F(SceneLibPod, AMissingAnimationFiresEveryCueAtOnce) {
  MainFuncInitFlag = 1;
  _TsSys task{};
  struct Case {
    s32 flag, sound;
  } cases[] = {{1, 2}, {2, 0}};
  for (const Case& c : cases) {
    pod_check_flag = c.flag;
    pod_check_sound = 0;
    pod_fld = nullptr;
    podgate2_sub_func(&task);
    EXPECT_EQ(pod_check_flag, 0) << c.flag;
    EXPECT_EQ(pod_check_sound, c.sound) << c.flag;
    EXPECT_TRUE(has_dev_line(c.flag == 1 ? "pod cues: animation 1 has no sub-field; every cue fires"
                                         : "pod cues: animation 2 has no sub-field; every cue fires"));
  }
  EXPECT_EQ(trace_count("se play 431"), 2);
  MainFuncInitFlag = 0;
}

// A pop: 1.25, 1.5, 1.75, 2.0, then down by an eighth to 1.0.
TEST(SceneLibPods, GateManPopScales) {
  std::vector<f32> got;
  f32 s = 1.0f;
  for (s32 i = 0; i < 12; ++i) got.push_back(s = gate_man_scale_step(s, i < 4 ? 0.25f : -0.125f));
  EXPECT_EQ(got, (std::vector<f32>{1.25f, 1.5f, 1.75f, 2.0f, 1.875f, 1.75f, 1.625f, 1.5f, 1.375f, 1.25f, 1.125f,
                                   1.0f}));
  EXPECT_EQ(gate_man_scale_step(1.9f, 0.25f), 2.0f);
  EXPECT_EQ(gate_man_scale_step(1.05f, -0.125f), 1.0f);
}

// The player and a listed character at a gate man in one frame: two pops
// at once (two tasks scaling it), the gate sound while one runs; it pops no
// more until the marks are cleared. A gate man the map lacks never pops.
TEST_F(SceneLibPod, GateManPopsTwiceAtOnceAndOnlyOnceAWalk) {
  static _FLD_OBJ part;
  part = {};
  part.pos[0] = 30.0f;
  part.pos[2] = 30.0f;
  gate_man[2].obj = &part;
  _OBJECT* guest = obj_create(2);
  gate_in_obj[1] = guest;
  Player1->pos[0] = 30.0f, Player1->pos[2] = 34.0f;  // nearer than 5
  guest->pos[0] = 21.0f, guest->pos[2] = 30.0f;      // nearer than 10
  scp_main_ctrl_podgate1();
  EXPECT_EQ(gate_man_chk[2], 1);
  for (s32 k : {0, 1, 3, 4, 5, 6}) EXPECT_EQ(gate_man_chk[k], 0) << k;
  static _OBJECT row;
  row = {};
  _TsSys sound_task{};
  sound_task.work = &row;
  std::vector<f32> scales;
  std::vector<s32> sounding;
  for (s32 f = 0; f < 14; ++f) {
    frame();
    podgate1_2_func(&sound_task);
    scales.push_back(part.scl[0]);
    sounding.push_back(se_check);
    scp_main_ctrl_podgate1();  // marked: no further pop
  }
  EXPECT_EQ(scales[3], 2.0f);
  EXPECT_EQ(scales[11], 1.0f);
  EXPECT_EQ(sounding[0], 1);  // the gate sound is asked for while they run
  EXPECT_EQ(sounding[11], 1);
  EXPECT_EQ(sounding[12], 0);
  EXPECT_GE(trace_count("se play 429"), 1);
  // A second pop only after the walk through the gate clears the marks.
  gate_man_chk[2] = 0;
  gate_in_obj[1] = nullptr;
  Player1->pos[0] = 500.0f;
  scp_main_ctrl_podgate1();
  EXPECT_EQ(gate_man_chk[2], 0);
}

// A pop runs under the per-map task: the map change that frees the field
// ends it, so it never scales the freed map object afterwards.
TEST_F(SceneLibPod, AMapChangeEndsAPopStillRunning) {
  static _FLD_OBJ part;
  part = {};
  gate_man_anim(&part);
  frames(2);
  const f32 at_change = part.scl[0];
  EXPECT_GT(at_change, 0.0f);
  MapJumpDoneExe();
  vq_alloc_sync();
  frames(4);
  EXPECT_EQ(part.scl[0], at_change);
}

// The walk-out's stop range by the party's size.
TEST(SceneLibPods, WalkOutStopsShortByTheParty) {
  struct Case {
    s32 party;
    f32 range;
  } cases[] = {{0, 40}, {1, 40}, {2, 25}, {3, 10}, {4, 0}, {6, 0}};
  for (const Case& c : cases) EXPECT_EQ(gate_walk_out_range(c.party), c.range) << c.party;
}
}  // namespace
