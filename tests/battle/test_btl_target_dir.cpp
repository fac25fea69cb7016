// Where a target lies as seen from a combatant facing some way (facing 0
// looks towards -z, facing 16384 towards -x), by the turn from the facing
// as the point-to-point turn gives it: ahead within 8192 units each way,
// the sides up to 24576, behind beyond; the front half and the sides of
// the other two forms.
#include <gtest/gtest.h>
#include "battle/btl_if.h"
#include "engine/vq_mtx.h"

TEST(BattleTargetDir, SectorsOfTheTurnTowardsTheTarget) {
  InitMatrixSystem();
  struct Case {
    f32 x, z;  // the target, from a combatant at (3, 0, 4)
    s32 rot, opt;
    s32 dir;
  };
  const Case cases[] = {
      {0, -10, 0, 0, 1},       // straight ahead
      {0, 10, 0, 0, 0},        // straight behind
      {-10, 0, 0, 0, 2},       // a quarter turn to -x: the turn is -16383
      {10, 0, 0, 0, 3},        // and to +x: +16384
      {0, 10, 32768, 0, 1},    // turned round, behind is ahead
      {0, -10, 65536, 0, 1},   // a whole turn more is the same facing
      {-10, 0, 16384, 0, 1},   // facing -x
      {10.1f, -10, 0, 0, 3},   // just past 45 degrees
      {9.5f, -10, 0, 0, 1},    // just inside
      {-10, 12, 0, 0, 0},      // past 135 degrees: behind
      {-10, 9, 0, 0, 2},       // just inside the side
      {0, 0, 0, 0, 1},         // on the spot the turn is the facing itself
      {0, 0, 12345, 0, 3},
      {-10, 0, 0, 1, 1},       // the front half reaches a quarter turn less one
      {-10, 12, 0, 1, 0},
      {0, -10, 0, 2, 3},       // the other form: 3 for turns of 0 up to half a turn, else 2
      {-10, 0, 0, 2, 2},
      {10, 0, 0, 2, 3},
  };
  for (const Case& c : cases) {
    const f32 pos[4] = {3, 0, 4, 0}, tgt[4] = {3 + c.x, 5, 4 + c.z, 0};
    EXPECT_EQ(battle_calc_target_dir(pos, tgt, c.rot, c.opt), c.dir)
        << c.x << "," << c.z << " rot " << c.rot << " opt " << c.opt;
  }
}
