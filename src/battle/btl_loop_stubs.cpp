// STAND-INS for the battle calls of the field loop until battle is built:
// no random encounter ever fires; a forced one set by a test is taken by
// the next encounter step.
#include "battle/btl_if.h"
#include "base/trace.h"

BtlLoopStub btl_loop_stub;

s32 encount_func(s32 mode) {
  gh_trace("stub encount_func %d tile %d: %d", mode, btl_loop_stub.tile, btl_loop_stub.result);
  btl_loop_stub.tile = 0;
  return btl_loop_stub.result;
}
s32 encount_tile_get() { return btl_loop_stub.tile; }
void current_floor_enemy_read() { gh_trace("stub current_floor_enemy_read"); }
