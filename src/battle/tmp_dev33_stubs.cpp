// STAND-IN until merged: the battle subsystem's formation slots, spread
// along x by slot and along z by row until the slot table is built.
#include "battle/btl_if.h"

void battle_pos_get(f32 out[4], s32 row, s32 slot, s32 area) {
  out[0] = 20.0f * f32(slot) - 80.0f;
  out[1] = -10.0f * f32(area);
  out[2] = 40.0f * f32(row);
  out[3] = 1.0f;
}

#include "base/trace.h"
void encount_tile_set(s32 id) { gh_trace("stub encount_tile_set %d", id); }
