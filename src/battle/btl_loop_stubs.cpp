// STAND-IN for the battle sequence until it is built: a pending forced
// encounter is taken and the test's result answered.
#include "battle/btl_if.h"
#include "base/trace.h"

BtlLoopStub btl_loop_stub;

s32 encount_func(s32 mode) {
  gh_trace("stub encount_func %d tile %d: %d", mode, encount_set_tile, btl_loop_stub.result);
  encount_set_tile = 0;
  return btl_loop_stub.result;
}
