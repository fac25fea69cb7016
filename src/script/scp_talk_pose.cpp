// The talk poses: two parties turning heads and bodies towards each other,
// and one party turning towards another object or a point.
#include <cstdlib>
#include "base/types.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_talk.h"

namespace {
constexpr u32 kHeadHeld = OBJ_SCP_TALK_POSE;
}  // namespace

void obj_turn_point(const _OBJECT* obj, f32 dst[4]) {
  for (int i = 0; i < 4; ++i) dst[i] = obj->pos[i];
  if (!obj->mdl) return;
  const s32 id = GetModelObjID(obj->mdl, "Frame_turn2");
  if (id < 0) return;
  static const f32 zero[3] = {};
  u_CalcLwApply(obj->mdl, id, dst, zero);
}

s32 head_tilt_deg(const f32 q[4], const f32 p[4]) {
  const f32 d = CalcDistanceXZ(q, p);
  return f2i_sat(360.0f * static_cast<f32>(CalcP2PAng2(q[1], d, p[1], 0.0f)) / 65536.0f);
}

s32 head_yaw_deg(const f32 q[4], const f32 p[4], s32 facing) {
  return f2i_sat(-360.0f * static_cast<f32>(CalcP2PTurn(p, q, facing)) / 65536.0f);
}

void scp_head_aim(_OBJECT* obj, const f32 p[4], s32 n) {
  if (!obj->mdl) return;
  f32 q[4];
  obj_turn_point(obj, q);
  obj->scp_stat |= kHeadHeld;
  head_rotate2(obj->mdl, n, static_cast<f32>(head_tilt_deg(q, p)), static_cast<f32>(head_yaw_deg(q, p, obj->rot[1])),
               0.0f);
}
