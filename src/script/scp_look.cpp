// Heads, eyes and looks over the engine's head and eye programs, and the
// body turns that hold the calling script task.
#include "script/scp_look.h"
#include <algorithm>
#include <cstdlib>
#include "base/dev_line.h"
#include "engine/vq_face.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "game/u_etc.h"

namespace {
// Turns heads and bodies towards points, objects or angles. The look calls end in head_rotate2 and
// set kHeadHeld, which stays until scp_obj_look_off clears it. The body turns instead step rot[1]
// frame by frame with TsWait, so they need a script task, and wrap the steps in the object's turn
// motion.
constexpr u32 kHeadHeld = OBJ_SCP_TALK_POSE;
// 65536 / 360 is 182.04, cut to a whole unit.
constexpr s64 kOneDegree = 182;

// Doubling stops at the largest s32 instead of overflowing.
s32 twice(s32 frame) { return frame > 0x3FFFFFFF ? 0x7FFFFFFF : frame * 2; }
// Added as unsigned, since signed overflow is undefined in C++.
s32 add_wrapped(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }

// After a turn in the turn motion: the player stands in 101, any other
// object goes back to the motion it had.
void turn_motion_end(_OBJECT* obj, s32 m0) { obj_motion_linkf(obj, obj == Player1 ? OBJ_MOTNUM_STAND : m0, 0.0f); }
}  // namespace

void scp_obj_eye(_OBJECT* obj, s32 anime) {
  if (obj && obj->mdl) set_eye_anime(obj->mdl, anime);
}

void scp_obj_head_rot(_OBJECT* obj, s32 angle, s32 frame, s32 axis) {
  if (!obj || !obj->mdl) return;
  obj->scp_stat |= kHeadHeld;
  const f32 a = static_cast<f32>(angle);
  if (axis == 0) head_rotate2(obj->mdl, frame, 0.0f, a, 0.0f);
  else head_rotate2(obj->mdl, frame, a, 0.0f, 0.0f);
}

void scp_obj_look_pos(_OBJECT* obj, const f32 tgt_pos[4], s32 flag, s32 frame, s32 opt) {
  if (!obj || !obj->mdl || !tgt_pos) return;
  obj->scp_stat |= kHeadHeld;
  f32 q[4];
  obj_turn_point(obj, q);
  const s32 tilt = flag == 1 ? opt : head_tilt_deg(q, tgt_pos);
  head_rotate2(obj->mdl, twice(frame), static_cast<f32>(tilt), static_cast<f32>(head_yaw_deg(q, tgt_pos, obj->rot[1])),
               0.0f);
}

void scp_obj_look_obj(_OBJECT* obj, _OBJECT* tgt, s32 flag, s32 frame, s32 opt) {
  if (!tgt) {
    scp_obj_look_off(obj, frame);
    return;
  }
  f32 p[4];
  obj_turn_point(tgt, p);
  scp_obj_look_pos(obj, p, flag, frame, opt);
}

void scp_obj_look_off(_OBJECT* obj, s32 frame, s32) {
  if (!obj || !obj->mdl) return;
  head_return(obj->mdl, frame);
  // Cleared at once, while the head may still be on its way back.
  obj->scp_stat &= ~kHeadHeld;
}

void scp_obj_turn(_OBJECT* obj, const f32 pos[4], s32 opt) {
  if (!obj || !pos) {
    gh_dev_line("scp_obj_turn: no object or point");
    return;
  }
  const s32 n = std::max(opt, 1);
  // Must be read before the turn motion is linked, or the old motion could not be restored.
  const s32 m0 = obj->motnum;
  // Whole units only: a turn of 1000 over 3 frames gives 333 a frame, and the loop's extra pass is
  // there for the last unit. A turn smaller than n gives step 0 and no turn motion.
  const s32 step = std::abs(CalcP2PTurn(pos, obj->pos, obj->rot[1])) / n;
  if (step > 0) obj_motion_linkf(obj, obj->turn_mot, 0.0f);
  for (s32 i = 0; i <= n; ++i) {
    obj_turn(obj, pos, step, 0);
    TsWait(1);
  }
  if (step > 0) turn_motion_end(obj, m0);
}

void scp_obj_turn2(_OBJECT* obj, s32 rot, s32 opt) {
  if (!obj) {
    gh_dev_line("scp_obj_turn2: no object");
    return;
  }
  const s32 m0 = obj->motnum;
  // The difference is not folded: from 65500 to 10 it is 65490, so the motion plays although the
  // real turn is only 46 units.
  const bool in_turn_motion = std::llabs(s64{obj->rot[1]} - rot) >= kOneDegree;
  if (in_turn_motion) obj_motion_linkf(obj, obj->turn_mot, 0.0f);
  if (opt > 0) {
    const s32 step = GetDiffAng2(obj->rot[1], rot) / opt;
    for (s32 i = 0; i < opt; ++i) {
      obj->rot[1] = add_wrapped(obj->rot[1], step);
      TsWait(1);
    }
  }
  // Makes up what the division dropped: 1005 over 10 frames moves 100 a frame and leaves 5 for
  // here.
  obj->rot[1] = rot;
  if (in_turn_motion) turn_motion_end(obj, m0);
}
