// The crowd: placing members on spots with kinds (the limits of the tables
// and of mob_work, the read ahead), and a member's behaviour towards a
// standing, walking and running player, without a head height, and with
// the crowd switched off.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <set>
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "script/scp_chara.h"
#include "script/scp_minigame.h"
#include "tests/script/scp_pose_fixture.h"

namespace {
class Mob : public ScpPoseTest {
 protected:
  static inline _TsSys task_{};
  std::unique_ptr<chara_list> list_ = std::make_unique<chara_list>();
  chara_list_tag tag_{};

  void SetUp() override {
    ScpPoseTest::SetUp();
    *list_ = chara_list{};
    mob_work_c = 0;
    flag_bit_set(kFlagCrowdOn);
  }
  void TearDown() override {
    Player1 = nullptr;
    ScpPoseTest::TearDown();
  }
  // The member's frame as its script task runs it; frames it held.
  static int run(_OBJECT* member) {
    task_ = {};
    task_.work = member;
    return frames_of([] { mob_ai_00(&task_); });
  }
  // The player at (x, z) facing rot, moved (or not) in the last two frames.
  static void player(f32 x, f32 z, s32 rot, bool moved, bool running) {
    Player1 = obj_create(1);
    Player1->stat |= OBJ_STAT_LEADER;
    Player1->pos[0] = x;
    Player1->pos[2] = z;
    Player1->rot[1] = rot;
    std::memcpy(Player1->prev_pos, Player1->pos, sizeof Player1->pos);
    std::memcpy(Player1->prev_pos2, Player1->pos, sizeof Player1->pos);
    if (moved) Player1->prev_pos[0] -= 1.0f;
    if (running) Player1->scp_stat |= OBJ_SCP_RUN;
  }
  _OBJECT* member(bool with_model) {
    _OBJECT* m = with_model ? modelled(1000, 0, 0, 0) : obj_create(1000);
    tag_ = chara_list_tag{.uid = 100, .name = "m", .type = 1, .model = -1};
    m->scp_tbl = &tag_;
    m->stat |= OBJ_STAT_VISIBLE;
    m->speed = 1.5f;
    m->color[3] = 1.0f;
    return m;
  }
};

// Facing 0 looks towards -z, so +z is behind the member.
TEST_F(Mob, WhatThePlayerStartles) {
  struct Case {
    const char* what;
    bool model;
    f32 x, z;
    s32 rot;
    bool moved, running;
    bool startled, scrambled;
  };
  const Case cases[] = {
      {"standing right behind", true, 0, 10, 32768, false, true, false, false},
      {"walking close behind, back to back", true, 0, 10, 32768, true, false, true, true},
      {"walking back to back at 25", true, 0, 25, 32768, true, false, true, true},
      {"walking up behind at 14", true, 0, 14, 0, true, false, true, true},
      {"running up behind at 25", true, 0, 25, 0, true, true, true, true},
      {"walking up behind at 25", true, 0, 25, 0, true, false, false, false},
      {"running in front at 25", true, 0, -25, 0, true, true, true, false},
      {"without a head height", false, 0, 10, 32768, true, false, false, false},
      {"far away", true, 0, 80, 32768, true, true, false, false},
  };
  for (const Case& c : cases) {
    obj_all_release();
    player(c.x, c.z, c.rot, c.moved, c.running);
    _OBJECT* m = member(c.model);
    ASSERT_NE(m, nullptr);
    const int before = trace_count("mob startled 100"), before_s = trace_count("mob scrambled 100");
    const int held = run(m);
    EXPECT_EQ(trace_count("mob startled 100") - before, c.startled ? 1 : 0) << c.what;
    EXPECT_EQ(trace_count("mob scrambled 100") - before_s, c.scrambled ? 1 : 0) << c.what;
    if (c.scrambled) {
      EXPECT_GE(held, 20) << c.what << ": the scramble holds 20 frames";
      EXPECT_NE(m->pos[0] == 0.0f && m->pos[2] == 0.0f, true) << c.what << ": it moved away";
    }
    EXPECT_EQ(m->stat & OBJ_STAT_TALK, 0u) << "never talked to";
  }
}

// A scramble: ten steps of 0.75 towards the member's facing turned by the
// drawn quarter (behind, left, right, behind again), then a rest of ten
// frames standing; 20 frames in all.
TEST_F(Mob, TheScrambleStepsByTheDrawnQuarterThenRests) {
  const s32 turns[4] = {32768, 16384, -16384, 32768};
  std::set<s32> drawn;
  for (u32 seed = 1; drawn.size() < 4 && seed < 200; ++seed) {
    game_srand(seed);
    const s32 k = game_rand() % 4;
    if (!drawn.insert(k).second) continue;
    obj_all_release();
    _OBJECT* m = member(true);
    ASSERT_NE(m, nullptr);
    m->rot[1] = 4096;
    static _OBJECT* who;
    who = m;
    game_srand(seed);
    const int held = frames_of([] { atafuta(who); });
    f32 d[4];
    front_dir_pos(d, 4096 + turns[k], 0, 7.5f);
    EXPECT_NEAR(m->pos[0], d[0], 0.01f) << k;
    EXPECT_NEAR(m->pos[2], d[2], 0.01f) << k;
    EXPECT_EQ(held, 20) << k;
    EXPECT_EQ(m->motnum, 101) << k;
  }
  EXPECT_EQ(drawn.size(), 4u);
}

// With flag 428 clear a visible member fades out over 30 frames and loses
// its bits; hidden, it stays so and never wanders.
TEST_F(Mob, TheCrowdSwitchedOffFadesAndStaysHidden) {
  player(0, 10, 0, true, false);
  _OBJECT* m = member(true);
  flag_bit_clr(kFlagCrowdOn);
  m->stat |= OBJ_STAT_SOLID | OBJ_STAT_TALK;
  EXPECT_GE(run(m), 29);
  EXPECT_EQ(m->color[3], 0.0f);
  EXPECT_EQ(m->stat & (OBJ_STAT_VISIBLE | OBJ_STAT_SOLID | OBJ_STAT_TALK), 0u);
  const f32 x = m->pos[0], z = m->pos[2];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run(m), 0) << "nothing more to do";
  EXPECT_EQ(m->pos[0], x);
  EXPECT_EQ(m->pos[2], z);
  EXPECT_EQ(trace_count("mob startled 100"), 0);
}

// Placing: distinct spots, kinds within their max, uids 100 + n; the read
// ahead only loads; no spot or kind places nobody; more than 16 members
// stop at 16; only the first 64 spots are drawn from.
TEST_F(Mob, PlacingTheCrowd) {
  static f32 spots[80][4];
  for (int i = 0; i < 80; ++i) spots[i][0] = f32(i), spots[i][2] = 1.0f;
  static const MOB_STATE kinds[3] = {{1, mob_ai_00, 2, 0}, {2, mob_ai_00, 3, 0}, {1, mob_ai_00, 0, 0}};
  struct Case {
    const char* what;
    s32 spots, kinds, members;
    u32 game_flag;
    s32 placed;
  };
  const Case cases[] = {
      {"six of eight spots", 8, 3, 6, 0, 5},  // the kinds hold 5
      {"two kinds, four members", 8, 2, 4, 0, 4},
      {"read ahead", 8, 3, 6, GAME_FLAG_PRELOAD, 0},
      {"no spot", 0, 3, 6, 0, 0},
      {"no kind", 8, 0, 6, 0, 0},
      {"fewer spots than members", 3, 3, 6, 0, 3},
  };
  for (const Case& c : cases) {
    *list_ = chara_list{};
    GameFlag = c.game_flag;
    game_srand(5);
    scp_minigame_mob_entry(list_.get(), spots, c.spots, kinds, c.kinds, c.members);
    GameFlag = 0;
    EXPECT_EQ(mob_work_c, c.placed) << c.what;
    EXPECT_EQ(list_->entry_max, c.placed) << c.what;
    std::set<f32> used;
    s32 per_kind[2] = {};
    for (s32 i = 0; i < mob_work_c; ++i) {
      const chara_list_tag& t = mob_work[i];
      EXPECT_EQ(t.uid, 100 + i);
      EXPECT_EQ(t.func, mob_ai_00);
      EXPECT_EQ(t.talk_r, 0.0f);
      EXPECT_TRUE(used.insert(t.pos[0]).second) << c.what << ": one member a spot";
      EXPECT_LT(t.pos[0], f32(c.spots));
      ++per_kind[list_->model_id[t.model] - 1];
    }
    EXPECT_LE(per_kind[0], 2) << c.what;
    EXPECT_LE(per_kind[1], 3) << c.what;
  }
  static const MOB_STATE many[1] = {{1, mob_ai_00, 100, 0}};
  *list_ = chara_list{};
  scp_minigame_mob_entry(list_.get(), spots, 80, many, 1, 40);
  EXPECT_EQ(mob_work_c, 16) << "mob_work holds 16";
  for (s32 i = 0; i < mob_work_c; ++i) EXPECT_LT(mob_work[i].pos[0], 64.0f) << "the first 64 spots only";
}
}  // namespace
