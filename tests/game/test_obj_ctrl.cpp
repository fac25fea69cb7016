// The field objects' control pass: when it runs, what it does to each object
// and in which order; the floor effects and the footstep sounds.
#include <string>
#include "engine/vq_mot.h"
#include "game/fy_atb.h"
#include "game/p_param_rows.h"
#include "tests/game/test_atb_fixture.h"
#include "tests/game/test_obj_fixture.h"

namespace {
// Runs the control pass on objects placed by hand, and also calls its floor effect and the
// footstep lookup directly. The fixture raises MainFuncInitFlag, without which the pass does
// nothing, and lowers it again at the end. A test that needs ground calls floor_of first, which
// loads a global attribute map that TearDown drops. Results are read from the object's fields and
// from the trace lines that count compares as whole lines.
class ObjCtrl : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    MainFuncInitFlag = 1;
  }
  void TearDown() override {
    atb_term(0);
    MainFuncInitFlag = 0;
    ObjTest::TearDown();
  }
  // A flat floor at y 5 over [0, 40] x [0, 40] whose triangles carry `id`.
  static void floor_of(u16 id) {
    AtbSource s;
    atbtest::flat(s, 5.0f);
    for (auto& t : s.floor) t.floor_id = id;
    atb_init(atbtest::heap_copy(atb_build(s)));
    // A failed assertion in this helper leaves only the helper, so the calling test would run on
    // without a floor.
    ASSERT_NE(g_atb_hd, nullptr);
  }
  static _OBJECT* standing(u32 stat) {
    _OBJECT* o = obj_create(1);
    o->stat = stat;
    o->pos[0] = o->pos[2] = 10.0f;
    // Height 50 is well above the floor at 5, so a test can tell whether the object was put down.
    o->pos[1] = 50.0f;
    return o;
  }
  int count(const std::string& line) {
    int k = 0;
    for (const auto& l : trace()) k += l == line;
    return k;
  }
};

TEST_F(ObjCtrl, NothingRunsDuringAMovieOrBeforeTheSceneIsSetUp) {
  _OBJECT* o = standing(0);
  o->pad_move[0] = 2.0f;
  // Each condition is tried alone: first the movie flag with the scene set up, then no set-up with
  // the flag cleared. Either one must leave pad_move and prev_pos untouched.
  GameFlag = GAME_FLAG_MOVIE;
  obj_ctrl_update();
  MainFuncInitFlag = 0;
  GameFlag = 0;
  obj_ctrl_update();
  EXPECT_EQ(o->pad_move[0], 2.0f);
  EXPECT_EQ(o->prev_pos[1], 0.0f);
  MainFuncInitFlag = 1;
  obj_ctrl_update();
  EXPECT_EQ(o->pad_move[0], 0.0f);
  // The reset clears the movement but sets the fourth component to 1, not 0.
  EXPECT_EQ(o->pad_move[3], 1.0f);
  EXPECT_EQ(o->prev_pos[1], 50.0f);
}

TEST_F(ObjCtrl, EachObjectInOrderHitFloorEffectPositionsMotionFloorAndPad) {
  floor_of(0x2001);
  _OBJECT* o = standing(OBJ_STAT_FLOOR);
  _OBJECT* other = standing(0);
  o->hit_obj = other;
  o->pad_move[2] = 1.0f;  // moved by pad this frame: the floor effect reads it first
  o->prev_pos[1] = 7.0f;
  o->atb_index = 0;       // the floor under it, as the last frame left it
  obj_ctrl_update();
  EXPECT_EQ(o->hit_obj, nullptr);
  // The older position is saved first: 7 moves on to prev_pos2, then 50 goes into prev_pos. In the
  // other order both would hold 50 and the 7 would be lost.
  EXPECT_EQ(o->prev_pos2[1], 7.0f);
  EXPECT_EQ(o->prev_pos[1], 50.0f);  // before the floor height
  EXPECT_EQ(o->pos[1], 5.0f);        // then put on the floor
  EXPECT_EQ(other->pos[1], 50.0f);   // no 0x4: left at its height
  EXPECT_EQ(o->pad_move[2], 0.0f);
  EXPECT_EQ(o->pad_move[3], 1.0f);
  // Height 50.0 in the line, not 5.0, shows that the effect is played before the object is put on
  // the floor.
  EXPECT_EQ(count("effect play 504 at 10.0 50.0 10.0"), 1);
}

TEST_F(ObjCtrl, MotionsAdvanceExceptWhileABattleCloses) {
  _OBJECT* o = standing(0);
  _PS2_MOTION m{};
  m.end_frame = 10.0f;
  o->mot = &m;
  o->mol = reinterpret_cast<_PS2_MOTION_LIST*>(&m);  // only tested for null here
  obj_ctrl_update();
  EXPECT_EQ(o->f, 1.0f);
  GameFlag = GAME_FLAG_BATTLE_EXIT;
  obj_ctrl_update();
  EXPECT_EQ(o->f, 1.0f);
  EXPECT_EQ(o->pad_move[3], 1.0f);
  o->mot = nullptr;
}

TEST_F(ObjCtrl, FloorEffectsPlayAtOnceThenEveryFourFramesWhileMoving) {
  struct Case { u16 id; s32 effect; };
  const Case cases[] = {{0x2001, 504}, {0x2002, 508}, {0x2003, 510}, {0x2004, 518}, {0x2006, 530}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    floor_of(c.id);
    _OBJECT* o = standing(OBJ_STAT_FLOOR);
    // obj_floor_effect is called without the control pass here, so the triangle under the object
    // has to be looked up first. This also sets the height to 5, which the expected line then
    // uses.
    obj_update_height(o);
    const std::string line = "effect play " + std::to_string(c.effect) + " at 10.0 " + std::to_string(int(o->pos[1])) + ".0 10.0";
    const int before = count(line);
    for (int i = 0; i < 9; ++i) {
      o->pad_move[0] = 0.5f;
      obj_floor_effect(o);
    }
    EXPECT_EQ(count(line) - before, 3);  // frames 1, 5 and 9
    EXPECT_EQ(o->floor_effect_work[0], c.id & 0xFFF);
    o->pad_move[0] = 0.0f;
    obj_floor_effect(o);  // standing
    // Standing still clears the whole work array, so the next step plays at once instead of
    // waiting out the four frames.
    for (s32 w : o->floor_effect_work) EXPECT_EQ(w, 0);
    obj_all_release();
    atb_term(0);
  }
}

TEST_F(ObjCtrl, FloorsWithoutAnEffectPlayNothing) {
  struct Case { u16 id; s32 work0; };
  // Only ids with 2 as the top digit are tracked. 0x2005 leaves its low part, 5, in the work array
  // even after standing still, but has no effect to play; the others leave it at 0.
  const Case cases[] = {{0x2005, 5}, {0x1001, 0}, {0x0001, 0}, {0x3001, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    floor_of(c.id);
    _OBJECT* o = standing(OBJ_STAT_FLOOR);
    obj_update_height(o);
    o->pad_move[0] = 1.0f;
    obj_floor_effect(o);
    o->pad_move[0] = 0.0f;
    obj_floor_effect(o);
    EXPECT_EQ(o->floor_effect_work[0], c.work0);
    obj_all_release();
    atb_term(0);
  }
  for (const auto& l : trace()) EXPECT_NE(l.rfind("effect play", 0), 0u) << l;
}

TEST_F(ObjCtrl, FootstepsOfTheLeaderFollowTheFieldsFloorSound) {
  MAPFLAG_PARAM_SHEET_TAG row{};
  row.fld_se_foot = 5;
  _FLD_SLOT slot{};
  _OBJECT* leader = obj_create(1);
  _OBJECT* follower = obj_create(2);
  Player1 = leader;
  struct Case { s32 model; bool is_leader; _FLD_SLOT* slot; void* row; s32 foot; s32 se; s32 want; };
  // The result is a base sound for the model plus the field's floor sound minus 202. With floor
  // sound 5, model 2003 has base 217 and gives 217 + 5 - 202 = 20. A result of -1 means silence,
  // and a sound returned unchanged means the rule did not apply.
  const Case cases[] = {
      {2001, true, &slot, &row, 5, 202, 5},       // 202 + 5 - 202
      {2002, true, &slot, &row, 5, 202, 5},
      {2003, true, &slot, &row, 5, 202, 20},      // 217
      {2015, true, &slot, &row, 5, 202, 20},
      {2004, true, &slot, &row, 5, 202, 33},      // 230
      {2001, false, &slot, &row, 5, 202, -1},     // a follower is not heard
      {2001, true, &slot, &row, -1, 202, -1},     // no floor sound
      {2001, true, &slot, nullptr, 5, 202, -1},   // no map-flag row
      {2001, true, nullptr, nullptr, 5, 202, 202},  // no field slot
      {1031, true, &slot, &row, 5, 202, 202},     // other models
      {-1, false, &slot, &row, 5, 202, 202},
      {2001, true, &slot, &row, 5, 203, 203},     // other sounds pass
  };
  for (const Case& c : cases) {
    _OBJECT* o = c.is_leader ? leader : follower;
    o->model_id = static_cast<s16>(c.model);
    slot.map_flag = c.row;
    row.fld_se_foot = c.foot;
    CurrentFld = c.slot;
    EXPECT_EQ(obj_se_change(o, c.se), c.want) << c.model << (c.is_leader ? " leader" : " follower") << " foot "
                                               << c.foot;
  }
  // The slot lives on this test's stack, and obj_all_release frees whatever CurrentFld points to,
  // so the pointer must not outlast the test.
  CurrentFld = nullptr;
}
}  // namespace
