// The chance check of the battle rules.
#include "battle/btl_if.h"
#include "engine/vq_mtx.h"

// The chance halves with each rate above 1: rate 3 needs a draw of at most 0.25, and rates above 8
// count as 8.
s32 param_per_check(s32 rate) {
  static constexpr float tbl[9] = {0.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0078125f};
  if (rate <= 0) return 0;
  if (rate > 8) rate = 8;
  return tbl[rate] >= float_rand() ? 1 : 0;
}

s32 state_type_check_life(s32 type) { return type == 7 || type == 31 || type == 32 ? type : 0; }
