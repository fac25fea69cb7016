// Where a target lies as seen from a combatant facing some way (facing 0
// looks towards -z): ahead within 8192 units each way, the sides up to
// 24576, behind beyond.
#include <gtest/gtest.h>
#include "battle/btl_if.h"
#include "engine/vq_mtx.h"

TEST(BattleTargetDir, SectorsOfTheTurnTowardsTheTarget) {
  InitMatrixSystem();
  struct Case {
    f32 x, z;  // the target, from a combatant at (3, 0, 4)
    s32 rot;
    s32 dir;
  };
  const Case cases[] = {
      {0, -10, 0, 1},          // straight ahead
      {0, 10, 0, 0},           // straight behind
      {-10, 0, 0, 3},          // a quarter turn up (facing 16384 looks towards -x)
      {10, 0, 0, 2},           // and down
      {0, 10, 32768, 1},       // turned round, behind is ahead
      {0, -10, 65536, 1},      // a whole turn more is the same facing
      {-10, 0, 16384, 1},      // facing -x
      {10.1f, -10, 0, 2},      // just past 45 degrees
      {9.5f, -10, 0, 1},       // just inside
      {-10, 12, 0, 0},         // past 135 degrees: behind
      {-10, 9, 0, 3},          // just inside the side
      {0, 0, 12345, 1},        // on the spot
  };
  for (const Case& c : cases) {
    const f32 pos[4] = {3, 0, 4, 0}, tgt[4] = {3 + c.x, 5, 4 + c.z, 0};
    EXPECT_EQ(battle_calc_target_dir(pos, tgt, c.rot, 0), c.dir) << c.x << "," << c.z << " rot " << c.rot;
  }
}
