// The set-up of a test scene with a bed, as a module with a bed writes its
// init_func: the story kind, the lying place, and after a wipe-out (flag 3)
// the night in bed with the revival talk due. Internal linkage: a module may
// hold no inline function's group.
#pragma once
#include "scp_src/common/scene.h"

static void bed_scene_start(const f32 pos[4]) {
  init_bed_func_st();
  for (int i = 0; i < 4; ++i) c_bed_pos[i] = pos[i];
  c_party_start = 0;
  c_bed_start = 0;
  if (!flag_bit(3)) return;
  flag_bit_clr(3);
  if (Player1) scp_event_mode_set(Player1);
  _bed_func_calc(c_bed_pos, 0, 0, 0);
  c_bed_start = 1;
}
