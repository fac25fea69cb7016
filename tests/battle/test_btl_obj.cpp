// The battle objects' motion player on driven frames: frame steps both
// ways, blends, the dance counter, the texture scroll; the shared motion
// steps, the control hook's reach and the reset's values.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "battle/btl_if.h"
#include "tests/battle/btl_obj_fixture.h"

namespace {
// Drives single battle objects through hand-called frames and compares their fields with values
// worked out in advance. The fixture's enemy takes a list of motion numbers with end frames and
// starts in motion 1 at frame 0, and btl_obj_motion_update then advances frame, blend, dance
// counter and scroll together. Speed is the object's fspd times the global BattleSpeedScale, so a
// test that changes the scale sets it before it updates. Effect plays are counted per motion, and
// a test takes the difference from an earlier count where more than the total matters.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
}  // namespace

// The end is judged on the frame before wrapping. With end 3, the step from 3 to 4 shows f as 0
// yet still counts as ended, so the forward case reads true twice in a row. Running backward, the
// step from 0 to -1 lands on the end itself, 3.
TEST_F(BtlObjTest, FramesStepAndWrapAsTheirSpeedSays) {
  struct Case {
    const char* what;
    f32 fspd, scale, end;
    std::vector<f32> f;       // f after each frame
    int restarts;             // effect plays of the motion after the set's own
    std::vector<bool> ended;  // "motion ended" after each frame
  };
  const Case cases[] = {
      {"forward wraps past the end to 0, restarting the effect", 1.0f, 1.0f, 3.0f, {1, 2, 3, 0, 1}, 1,
       {false, false, true, true, false}},
      {"backward runs down from the end and wraps to it", -1.0f, 1.0f, 3.0f, {3, 2, 1, 0, 3, 2}, 0,
       {false, false, false, false, false, false}},  // its unwrapped frame never reaches the end
      {"half speed at half the battle speed", 1.0f, 0.5f, 1.0f, {0.5f, 1.0f, 0.0f}, 1, {false, true, true}},
      {"standing still", 0.0f, 1.0f, 3.0f, {0, 0, 0}, 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _BATTLE_OBJECT* w = enemy({{1, c.end}});
    w->fspd = c.fspd;
    BattleSpeedScale = c.scale;
    // Taken after the enemy's own start of motion 1, so the difference holds restarts by wrapping
    // alone.
    const int before = plays(1);
    for (size_t i = 0; i < c.f.size(); ++i) {
      btl_obj_motion_update(w);
      // Exact comparison holds because steps of 1 and 0.5 add up without rounding.
      EXPECT_EQ(w->f, c.f[i]) << "frame " << i;
      EXPECT_EQ(btl_obj_motion_ended(w), c.ended[i]) << "frame " << i;
    }
    EXPECT_EQ(plays(1) - before, c.restarts);
  }
}

// The link itself counts as the first quarter: t goes 0.25, 0.5, 0.75, and the third update
// completes the blend and swaps the motion in. Started backward, motion 2 with end 6 begins at 6 -
// 1 = 5.
TEST_F(BtlObjTest, ABlendRunsInQuartersAndTakesItsStartFrame) {
  struct Case {
    const char* what;
    f32 fspd;
    f32 start;  // the new motion's first frame
  };
  for (const Case& c : {Case{"forward", 1.0f, 0.0f}, Case{"backward starts one before the end", -1.0f, 5.0f}}) {
    SCOPED_TRACE(c.what);
    _BATTLE_OBJECT* w = enemy({{1, 10.0f}, {2, 6.0f}});
    w->fspd = c.fspd;
    btl_obj_motion_update(w);
    // One update in, this is 1 going forward and 10 going backward, since 0 - 1 wraps to the end.
    const f32 held = w->f;
    const int before = plays(2);
    btl_obj_motion_link(w, 2);
    EXPECT_EQ(w->motnum, 2);
    EXPECT_EQ(w->motlnk.t, 0.25f);
    EXPECT_EQ(w->motlnk.f, c.start);
    EXPECT_EQ(plays(2) - before, 1);  // the new motion's effect starts with the link
    for (f32 t : {0.5f, 0.75f}) {
      btl_obj_motion_update(w);
      EXPECT_EQ(w->motlnk.t, t);
      EXPECT_EQ(w->f, held);  // the outgoing motion holds its frame
      EXPECT_FALSE(btl_obj_motion_ended(w));
    }
    btl_obj_motion_update(w);
    EXPECT_EQ(w->motlnk.p, nullptr);
    EXPECT_EQ(w->mot, GetMotion(w->mol, 2));
    EXPECT_EQ(w->f, c.start);
    // f_prev has to match f after the swap, or the step between them would span two different
    // motions.
    EXPECT_EQ(w->f_prev, c.start);
    EXPECT_EQ(w->motlnk.spd, 0.25f);
    EXPECT_EQ(plays(2) - before, 1);  // reaching the blend's end starts nothing more
  }
}

// motnum names the incoming motion as soon as a link starts, which is why it reads 3 at the end
// although the blend to motion 3 was not finished.
TEST_F(BtlObjTest, LinkingTheCurrentMotionDoesNothingAndASecondLinkRestartsTheOutgoingOne) {
  _BATTLE_OBJECT* w = enemy({{1, 10.0f}, {2, 6.0f}, {3, 8.0f}});
  for (int i = 0; i < 4; ++i) btl_obj_motion_update(w);
  btl_obj_motion_link(w, 1);
  EXPECT_EQ(w->motlnk.p, nullptr);
  EXPECT_EQ(w->f, 4.0f);
  EXPECT_EQ(plays(1), 1);  // no restart of its effect
  btl_obj_motion_link(w, 2);
  btl_obj_motion_update(w);
  btl_obj_motion_link(w, 3);
  // The second link comes while the blend to motion 2 is at 0.5. The outgoing frame drops to 0 and
  // the blend starts over at 0.25 toward motion 3.
  EXPECT_EQ(w->f, 0.0f);
  EXPECT_EQ(w->f_prev, 0.0f);
  EXPECT_EQ(w->motlnk.p, GetMotion(w->mol, 3));
  EXPECT_EQ(w->motlnk.t, 0.25f);
  // Without a motion list or a motion: nothing.
  w->mol = nullptr;
  btl_obj_motion_link(w, 1);
  EXPECT_EQ(w->motnum, 3);
  btl_obj_motion_set(w, 1);
  EXPECT_EQ(w->motnum, 3);
}

TEST_F(BtlObjTest, SettingAMotionStartsItAndItsEffect) {
  _BATTLE_OBJECT* w = enemy({{1, 10.0f}, {2, 6.0f}});
  // A nonzero frame and a running blend give the set something to clear; from a fresh enemy the
  // zeros below would prove nothing.
  w->f = w->f_prev = 7.0f;
  btl_obj_motion_link(w, 2);
  btl_obj_motion_set(w, 1);
  EXPECT_EQ(w->mot, GetMotion(w->mol, 1));
  EXPECT_EQ(w->motnum, 1);
  EXPECT_EQ(w->f, 0.0f);
  EXPECT_EQ(w->f_prev, 0.0f);
  EXPECT_EQ(w->motlnk.p, nullptr);
  EXPECT_EQ(w->motlnk.spd, 0.25f);
  // One play from the enemy's creation and one from this set, even though the object was already
  // in motion 1 before the link.
  EXPECT_EQ(plays(1), 2);
}

TEST_F(BtlObjTest, TheDanceCounterCyclesAndTheScrollWrapsWhateverItsStep) {
  _BATTLE_OBJECT* w = enemy({{1, 10.0f}});
  for (int i = 1; i <= 30; ++i) {
    btl_obj_motion_update(w);
    EXPECT_EQ(w->dance_f, f32(i));
  }
  // The counter holds 31 values, 0 to 30, and passes motion 1's end at 10 without wrapping there.
  btl_obj_motion_update(w);
  EXPECT_EQ(w->dance_f, 0.0f);

  struct Case {
    f32 from, spd, scale, to;
  };
  // The result is brought into 0 up to but not including 1 over several whole turns: 0.5 + 2.25 =
  // 2.75 gives 0.75, and 0.5 - 3.25 = -2.75 gives 0.25. The battle speed scales the step, so 0.5
  // at half speed adds 0.25. A NaN step ends at 0 instead of sticking in the coordinate.
  const Case cases[] = {
      {0.8f, 0.3f, 1.0f, 0.1f},   {0.25f, -0.5f, 1.0f, 0.75f}, {0.5f, 2.25f, 1.0f, 0.75f},
      {0.5f, -3.25f, 1.0f, 0.25f}, {0.5f, 0.5f, 0.5f, 0.75f},  {0.5f, kNaN, 1.0f, 0.0f},
  };
  w->obj_stat |= btl_obj_stat::UV_SCROLL;
  for (const Case& c : cases) {
    w->uv[0] = w->uv[1] = c.from;
    w->uv_spd[0] = c.spd;
    w->uv_spd[1] = 0.0f;
    BattleSpeedScale = c.scale;
    btl_obj_motion_update(w);
    EXPECT_NEAR(w->uv[0], c.to, 1e-6f) << c.from << " + " << c.spd;
    EXPECT_GE(w->uv[0], 0.0f);
    EXPECT_LT(w->uv[0], 1.0f);
    EXPECT_EQ(w->uv[1], c.from);
  }
  // Without the bit the coordinate stands still, whatever speed is stored.
  w->obj_stat &= ~btl_obj_stat::UV_SCROLL;
  w->uv[0] = 0.5f;
  w->uv_spd[0] = 0.25f;
  btl_obj_motion_update(w);
  EXPECT_EQ(w->uv[0], 0.5f);
}

TEST_F(BtlObjTest, HealthIdleAtAFifthOrLessAndWithNothingToDivide) {
  struct Case {
    s32 hp, hp_max, stat, idle;
  };
  // The boundary belongs to the weak idle: 2 of 10 is exactly a fifth and gives 612, 3 of 10 gives
  // 601. ABSENT gives 612 at full HP, and a maximum of 0 or less gives it without a division.
  const Case cases[] = {
      {10, 10, 0, 601}, {3, 10, 0, 601}, {2, 10, 0, 612},  {0, 10, 0, 612},
      {10, 10, btl_stat::ABSENT, 612}, {0, 0, 0, 612},   {5, 0, 0, 612},  {1, -4, 0, 612},
  };
  _BATTLE_OBJECT* w = enemy({{1, 10.0f}});
  for (const Case& c : cases) {
    w->_bw.hp = c.hp;
    w->_bw.hp_max = c.hp_max;
    w->_bw.stat = btl_stat::ENEMY | c.stat;
    EXPECT_EQ(btl_obj_health_idle(w), c.idle) << c.hp << "/" << c.hp_max;
  }
}

TEST_F(BtlObjTest, TheFillModeIsTheNonNegativeRemainder) {
  // C++'s % keeps the sign of its left side, so -1 % 3 is -1 and has to become 2. The smallest s32
  // leaves -2, hence 1; negating it first would overflow.
  const s32 in[] = {0, 1, 2, 3, 5, -1, -2, -3, -4, std::numeric_limits<s32>::min()};
  const s32 out[] = {0, 1, 2, 0, 2, 2, 1, 0, 2, 1};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(btl_fill_mode(in[i]), out[i]) << in[i];
}

TEST_F(BtlObjTest, TheControlHookStepsObjectsInPlayDuringABattleOnly) {
  _BATTLE_OBJECT* w = enemy({{1, 10.0f}});
  _BATTLE_OBJECT* s = &battle_obj_tbl.S[1];
  _BATTLE_OBJECT* aura = &battle_obj_tbl.aura;
  _BATTLE_OBJECT* pc = &battle_obj_tbl.pc[0];
  _BATTLE_OBJECT* out = &battle_obj_tbl.tbl[2].B[12];
  for (_BATTLE_OBJECT* o : {s, aura, pc, out}) {
    // A reset with 0 leaves stat at 1, which counts as in play; clearing stat below is what takes
    // the fifth object out.
    btl_obj_clear(o, 0);
    o->mol = w->mol;
    o->mot = GetMotion(o->mol, 1);
  }
  out->stat = 0;  // not in play
  GameEnv.party_id[0] = 1;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) btl_obj_ctrl_update();
  };
  frames(2);  // no scene objects yet, no battle
  MainFuncInitFlag = 1;
  frames(2);  // still no battle
  // Both MainFuncInitFlag and bsys.init are needed: four calls with one or both unset have moved
  // no object.
  for (_BATTLE_OBJECT* o : {w, s, aura, pc, out}) EXPECT_EQ(o->f, 0.0f);
  bsys.init = 1;
  frames(3);
  for (_BATTLE_OBJECT* o : {w, s, aura, pc}) EXPECT_EQ(o->f, 3.0f);
  EXPECT_EQ(out->f, 0.0f);
  GameEnv.party_id[0] = 0;  // an empty party slot is left alone
  frames(1);
  EXPECT_EQ(pc->f, 3.0f);
  EXPECT_EQ(w->f, 4.0f);
}

TEST_F(BtlObjTest, TheResetGivesItsValues) {
  _BATTLE_OBJECT* w = &battle_obj_tbl.tbl[1].C[3];
  // The fill pattern is nonzero in every byte, so a field the reset fails to write shows up as
  // wrong instead of passing as 0.
  std::memset(w, 0x5A, sizeof *w);
  btl_obj_clear(w, 0x40);
  EXPECT_EQ(w->mdl, nullptr);
  EXPECT_EQ(w->mot, nullptr);
  EXPECT_EQ(w->mol, nullptr);
  EXPECT_EQ(w->model_id, 0);
  // The argument is joined with the in-play bit: 0x40 becomes 0x41.
  EXPECT_EQ(w->stat, 0x41);
  EXPECT_EQ(w->drawfunc, nullptr);
  for (s32 k = 0; k < 4; ++k) {
    EXPECT_EQ(w->rot[k], 0);
    for (const f32* z : {w->pos_tmp, w->pos, w->draw_shift, w->fill_col}) EXPECT_EQ(z[k], 0.0f);
    for (const f32* one : {w->scale_tmp, w->scale, w->color, w->light_scale}) EXPECT_EQ(one[k], 1.0f);
  }
  EXPECT_EQ(w->motnum, 0);
  EXPECT_EQ(w->motlnk.p, nullptr);
  EXPECT_EQ(w->motlnk.p_m, nullptr);
  EXPECT_EQ(w->motlnk.t, 0.0f);
  EXPECT_EQ(w->motlnk.spd, 0.25f);
  EXPECT_EQ(w->f, 0.0f);
  EXPECT_EQ(w->dance_f, 0.0f);
  EXPECT_EQ(w->fspd, 1.0f);
  EXPECT_EQ(w->bh, nullptr);
  EXPECT_EQ(w->tp, nullptr);
  EXPECT_EQ(w->tp_data, nullptr);
  // The reset detaches the battle state, so a caller that needs one has to set bw after it.
  EXPECT_EQ(w->bw, nullptr);
  EXPECT_EQ(w->shadow_col, 0x40u);
  EXPECT_EQ(w->outline_col, 0x1c1414ffu);
  EXPECT_EQ(w->obj_stat, 0x8032b);
  // Drawn, shadow and outline among the default bits.
  EXPECT_EQ(w->obj_stat & (btl_obj_stat::DRAWN | btl_obj_stat::SHADOW | btl_obj_stat::OUTLINE),
            btl_obj_stat::DRAWN | btl_obj_stat::SHADOW | btl_obj_stat::OUTLINE);
  // What the reset leaves: the ring links and the slot.
  EXPECT_NE(w->x, 0);
}
