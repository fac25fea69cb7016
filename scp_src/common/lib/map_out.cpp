// A character plays a motion and fades out of the map.
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kMotionEnds = 3;       // the fade ends with this motion
constexpr s32 kSteps = 60, kHold = 30;
constexpr f32 kFadeStep = 1.0f / 30.0f;
}  // namespace

SCP_LIB void scp_obj_map_out_ex(_OBJECT* obj, s32 motion, const char* effect) {
  if (!obj) return;
  TsWait(10);
  scp_set_motion_init(obj, motion, -1, -1);
  obj_motion_linkf(obj, motion, 0.0f);
  TsWait(1);
  if (effect) scp_effect_play(effect, obj->pos[0], obj->pos[1], obj->pos[2]);
  for (s32 i = 0; i < kSteps; ++i) {
    if (i > kHold) {
      const f32 a = obj->color[3] - kFadeStep;
      obj->color[3] = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
    }
    if (motion == kMotionEnds ? obj_motion_end_check(obj) != 0 : obj->color[3] == 0.0f) break;
    TsWait(1);
  }
  // Gone whether or not the fade got to the end.
  obj->stat &= ~u32(OBJ_STAT_VISIBLE | OBJ_STAT_TALK | OBJ_STAT_SOLID);
  obj->talk_r = 0.0f;
}
