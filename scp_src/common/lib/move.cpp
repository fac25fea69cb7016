// The one-shot start of a scripted walk.
#include <cmath>
#include "scp_src/common/scene.h"

namespace {
constexpr f32 kAngPerRad = 65536.0f / 6.28318531f;
}

SCP_LIB void scp_obj_move_npos(_OBJECT* obj, s32 n, f32 (*pos)[4], s32 a, f32 speed, s32 b, s32* done) {
  if (init_func_flag == 0 || *done) return;
  *done = 1;
  if (init_func_flag == 2) {
    scp_obj_posi(obj, f2i_sat(pos[0][3]), pos[0][0], pos[0][1], pos[0][2]);
  } else if (init_func_flag == 1 && obj) {
    // A loaded save keeps the place: only turn towards the first point.
    const f32 dx = pos[0][0] - obj->pos[0];
    const f32 dz = pos[0][2] - obj->pos[2];
    obj->rot[1] = f2i_sat(std::atan2(-dx, -dz) * kAngPerRad);
  }
  scp_obj_move_atb(obj, n, pos, a, speed, static_cast<ScpMoveSpeed>(b), 3);
}
