// STAND-IN until merged: the leader's pad movement (the stick of virtual pad 0
// moves the leader straight, walking below 80, with no walls, floors or
// camera).
#include "game/tmp_ctrl30.h"
#include <cmath>
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"

s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]) {
  if (!obj || !(obj->stat & OBJ_STAT_LEADER) || (flag_bit(11) && flag_bit(13))) return 0;
  const f32 x = MPadData[0].stick[1][0], y = MPadData[0].stick[1][1];
  dst[0] = std::atan2(y, x);
  dst[1] = std::sqrt(x * x + y * y);
  return 1;
}

s32 obj_pad_move(_OBJECT* obj, s32) {
  f32 st[4];
  if (flag_bit(31) || !obj_pad_move_get(obj, st) || st[1] == 0.0f) return 0;
  const bool walking = st[1] < 80.0f;
  const f32 speed = walking ? 2.7f : 3.24f;
  obj->pad_move[0] = speed * std::cos(st[0]);
  obj->pad_move[1] = 0.0f;
  obj->pad_move[2] = speed * std::sin(st[0]);
  obj->pad_move[3] = walking ? 1.0f : 0.0f;
  for (int i = 0; i < 3; ++i) obj->pos[i] += obj->pad_move[i];
  return 1;
}
