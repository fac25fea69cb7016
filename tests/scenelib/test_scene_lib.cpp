// The shared scene library's units built as host code (with the sanitizers
// in that preset): its tables and bodies tested in-process.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "engine/vq_mtx.h"
#include "tests/script/scp_test_fixture.h"

namespace {
// The story flags done_func reads and writes.
constexpr u32 kWatched[] = {13, 728, 731, 734, 737, 742, 1253, 1254, 1255, 1256, 1257};

std::vector<u32> set_flags() {
  std::vector<u32> on;
  for (u32 f : kWatched)
    if (flag_bit(f)) on.push_back(f);
  return on;
}
}  // namespace

// Leaving a scene: the set-up state ends, flag 13 goes, and each of the five
// carried flags sets its partner while staying set itself.
TEST(SceneLib, DoneFuncClearsFlag13AndCarriesTheFiveFlags) {
  struct Case {
    std::vector<u32> before, after;
  } cases[] = {
      {{734}, {734, 1255}},
      {{13, 728, 742}, {728, 742, 1253, 1257}},
      {{731, 737}, {731, 737, 1254, 1256}},
      {{1253}, {1253}},  // a target alone stays as it was
      {{}, {}},
  };
  for (const Case& c : cases) {
    for (u32 f : kWatched) flag_bit_clr(f);
    for (u32 f : c.before) flag_bit_set(f);
    init_func_flag = 2;
    done_func();
    EXPECT_EQ(set_flags(), c.after) << "first flag set before: " << (c.before.empty() ? 0 : c.before[0]);
    EXPECT_EQ(init_func_flag, 0);
  }
  flag_bit_set(734);
  init_func_flag = 1;
  scp_done_func();  // the same body under its library name
  EXPECT_TRUE(flag_bit(1255));
  EXPECT_EQ(init_func_flag, 0);
}

namespace {
class SceneLibWalk : public ScpObjTest {
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();  // the sine table of the steps
  }
};
}  // namespace

// A walk started from a script function called every frame: once, and only
// after the set-up; a normal entry puts the object on the first point with
// its facing, a loaded save keeps the place and turns towards the point. The
// walk then holds the script's task: after the first frame an object placed
// on its point turns there, one turned towards it has made its first step
// of 1.5.
TEST_F(SceneLibWalk, MoveNposStartsOnceAndPlacesOrTurnsByTheEntry) {
  struct Case {
    s32 entry;      // init_func_flag
    f32 point[4];   // the first point
    s32 started;    // walks started over three calls
    f32 x, z;       // where the object stands after the first frame
    s32 facing;
  } cases[] = {
      {0, {5, 0, 5, 100}, 0, 1, 1, 7},
      {2, {5, 0, -3, 16384}, 1, 5, -3, 16384},
      {2, {5, 0, -3, 1e10f}, 1, 5, -3, 0x7fffffff},  // a facing past the int range saturates
      {1, {1, 0, -9, 500}, 1, 1, -0.5f, 0},                // straight ahead along -z
      {1, {11, 0, 11, 500}, 1, 2.06066f, 2.06066f, -24576},  // behind, to +x
      {1, {-9, 0, 1, 500}, 1, -0.5f, 1, 16384},             // to -x
  };
  static f32 points[2][4];
  static s32 done;
  static _OBJECT* obj;
  for (const Case& c : cases) {
    chara_list_tag tag{};
    obj = obj_create(1001);
    obj->scp_tbl = &tag;
    obj->pos[0] = obj->pos[2] = 1;
    obj->rot[1] = 7;
    std::copy_n(c.point, 4, points[0]);
    points[1][3] = -1;
    done = 0;
    init_func_flag = c.entry;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      for (int frame = 0; frame < 3; ++frame) {
        scp_obj_move_npos(obj, 2, points, 102, 0.0f, 1, &done);
        TsWait(1);
      }
      TsDoneOne(t);
    }, 0x4000);
    frame();
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(tag.wander_proc == 3, c.started == 1);  // the route runs
    EXPECT_EQ(done, c.started);
    EXPECT_NEAR(obj->pos[0], c.x, 0.01f);
    EXPECT_NEAR(obj->pos[2], c.z, 0.01f);
    EXPECT_NEAR(obj->rot[1], c.facing, 1);
    TsGrpDone(&TsCtrlGrp0);
    obj_all_release();
  }
  init_func_flag = 0;
}
