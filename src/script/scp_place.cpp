// Placement, motions, zones, head heights and alpha of an object or of the
// party, and the fly-to-a-point of a picked object.
#include "script/scp_place.h"
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_find.h"

// Writes position, facing, zones, motion and alpha straight into game objects for scripts, most of
// it within the calling frame. The fades and the flight instead advance one step, wait a frame
// with TsWait(1) and go on, so an object passed to them must stay valid until they return. Party
// operations look members up by slot 0 to 3 and pass over empty slots. stock_motnum links two
// calls: scp_obj_set_motnum fills it and scp_obj_get_motnum uses it up, so a second save before
// the restore replaces the first.
s32 stock_motnum = OBJ_MOTNUM_STAND;

namespace {
constexpr s32 kPartyLast = 3;
constexpr f32 kRowSpacing = 15.0f;
enum : s32 { kFadeOut = 0, kFadeIn = 1, kPartyAtOnce = 2, kPartyFadeOut = 3, kPartyFadeIn = 4 };
constexpr u32 kFlagHoverRide = 11;
constexpr f32 kHoverLift = 2.8692f;

// 0..1; a value that is not a number reads as 0.
f32 clamp01(f32 v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

bool lacks(const _OBJECT* obj, const char* what) {
  if (obj) return false;
  gh_dev_line("%s: no object", what);
  return true;
}

// The model alone does not decide: flag 11 must be set as well, and any other model answers false
// whatever the flag says.
bool rides_hover_board(const _OBJECT* obj) {
  switch (obj->model_id) {
    case 2001: case 2002: case 2003: case 2120: case 2141: return flag_bit(kFlagHoverRide);
    default: return false;
  }
}

// One step of a fade: the alpha moved by step and clamped; true once it
// stands at 0 or 1.
bool fade_step(_OBJECT* o, f32 step) {
  o->color[3] = clamp01(o->color[3] + step);
  // Comparing floats exactly works here because clamp01 returns precisely 0 or 1 at the ends: 0.95
  // plus a step of 0.1 is stored as 1.0, not 1.05.
  return o->color[3] == 0.0f || o->color[3] == 1.0f;
}

void party_fade(s32 first, f32 step) {
  bool finished[kPartyLast + 1] = {};
  for (;;) {
    bool all = true;
    // Members are looked up every frame: one released meanwhile drops out.
    for (s32 n = first; n <= kPartyLast; ++n) {
      _OBJECT* o = scp_find_object_party(Player1, n);
      // Members may start from different alphas and so end in different frames; one that has ended
      // is not stepped again while the others catch up.
      if (!o || finished[n]) continue;
      finished[n] = fade_step(o, step);
      // A pass that moved anyone is not the last, even if that step ended the fade. The return
      // comes one frame later, from a pass with nobody left to move; with no members at all it
      // comes at once.
      all = false;
    }
    if (all) return;
    TsWait(1);
  }
}
}  // namespace

void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z) {
  if (lacks(obj, "scp_obj_posi")) return;
  obj->pos[0] = x;
  obj->pos[1] = y;
  obj->pos[2] = z;
  obj->rot[1] = rot;
}

void scp_party_posi_row_ex(const f32 pos[4], f32 color3) {
  if (!pos) return;
  // Angles count 65536 to the turn, so adding 32768 points backwards: facing 16384 gives 49152.
  const s32 behind = f2i_sat(pos[3] + 32768.0f);
  for (s32 n = 0; n <= kPartyLast; ++n) {
    _OBJECT* o = scp_find_object_party(Player1, n);
    if (!o) continue;
    f32 at[4];
    // The distance depends on the slot, not on how many members were found: 0, 15, 30, 45. A
    // missing member leaves a gap in the row.
    move_posi_calc(at, pos, behind, kRowSpacing * static_cast<f32>(n));
    o->pos[0] = at[0];
    // Height is taken from pos, so the whole row stands on one level whatever the ground does.
    o->pos[1] = pos[1];
    o->pos[2] = at[2];
    o->rot[1] = f2i_sat(pos[3]);
    if (color3 >= 0.0f && color3 <= 1.0f) o->color[3] = color3;
  }
}

void scp_obj_set_hit_range(_OBJECT* obj, f32 radius) {
  if (lacks(obj, "scp_obj_set_hit_range")) return;
  obj->char_r = obj->r = radius;
}

void scp_obj_talk_set(_OBJECT* obj, f32 talk_r, f32 talk_a) {
  if (lacks(obj, "scp_obj_talk_set")) return;
  obj->talk_r = talk_r;
  obj->talk_a = talk_a;
}

void scp_obj_set_motnum(_OBJECT* obj) {
  if (lacks(obj, "scp_obj_set_motnum")) return;
  stock_motnum = obj->motnum;
}

void scp_obj_get_motnum(_OBJECT* obj) {
  if (lacks(obj, "scp_obj_get_motnum")) return;
  obj_motion_linkf(obj, stock_motnum, 0.0f);
  stock_motnum = OBJ_MOTNUM_STAND;
}

s32 scp_obj_mot_check(_OBJECT* obj, s32 mot) {
  if (lacks(obj, "scp_obj_mot_check")) return 0;
  return obj->motnum == mot ? 1 : 0;
}

s32 scp_obj_get_head_height(f32 dst[4], _OBJECT* obj, s32 opt) {
  if (!obj || !obj->mdl || !dst) return 0;
  const s32 node = opt == 0 ? GetModelObjID(obj->mdl, "Frame_a") : -1;
  if (node >= 0) {
    static const f32 zero[3] = {};
    u_CalcLwApply(obj->mdl, node, dst, zero);
    return 1;
  }
  const _PS2_BBOX& b = obj->mdl->bbox_real;
  dst[0] = obj->pos[0];
  // Y grows downwards, so min minus max is a negative height that lifts the point: with min -18,
  // max 0 and the feet at 5, the top is at -13.
  dst[1] = obj->pos[1] + (b.min[1] - b.max[1]);
  dst[2] = obj->pos[2];
  if (rides_hover_board(obj)) dst[1] -= kHoverLift;
  return 1;
}

void scp_obj_set_alpha(_OBJECT* obj, s32 type, f32 value) {
  switch (type) {
    case kFadeOut:
    case kFadeIn: {
      if (lacks(obj, "scp_obj_set_alpha")) return;
      // The step is a share of the full range: value 50 moves 0.02 a frame, so a fade that starts
      // at half alpha needs about 25 steps, not 50.
      const f32 step = (type == kFadeIn ? 1.0f : -1.0f) / value;
      while (!fade_step(obj, step)) TsWait(1);
      return;
    }
    case kPartyAtOnce: {
      const f32 a = clamp01(value);
      for (s32 n = obj ? 1 : 0; n <= kPartyLast; ++n)
        if (_OBJECT* o = scp_find_object_party(Player1, n)) o->color[3] = a;
      return;
    }
    case kPartyFadeOut:
    case kPartyFadeIn:
      party_fade(obj ? 1 : 0, (type == kPartyFadeIn ? 1.0f : -1.0f) / value);
      return;
    default:
      return;
  }
}

s32 scp_obj_get_anim(_OBJECT* obj, const f32 pos[4], f32 speed, s32 opt) {
  if (lacks(obj, "scp_obj_get_anim") || !pos) return 0;
  // Only x and z are compared, so an object straight above or below pos is not moved and keeps its
  // solid bit.
  if (CalcDistanceXZ(obj->pos, pos) == 0.0f) return 0;
  obj->stat &= ~OBJ_STAT_SOLID;
  const f32 target = opt ? 1.0f : 0.0f;
  bool finished[3] = {};
  for (;;) {
    // A speed that is not above 0 would never arrive: it arrives at once.
    bool arrived = !(speed > 0.0f);
    if (!arrived) {
      const f32 diff[3] = {pos[0] - obj->pos[0], pos[1] - obj->pos[1], pos[2] - obj->pos[2]};
      f32 dir[3];
      _NormalizeXYZ(dir, diff);
      for (int i = 0; i < 3; ++i) obj->pos[i] += dir[i] * speed;
      const f32 d = CalcDistanceXZ(obj->pos, pos);
      // The scale is read afresh each frame, so a step covers half of what is still missing
      // divided by the distance left: from 1 towards 0 at distance 10 it becomes 0.95. The change
      // therefore speeds up close to the target.
      const f32 s0[3] = {obj->scale[0], obj->scale[1], obj->scale[2]};
      bool all = true;
      for (int i = 0; i < 3; ++i) {
        if (finished[i]) continue;
        obj->scale[i] += 0.5f * (target - s0[i]) / d;
        if (opt ? obj->scale[i] >= 1.0f : obj->scale[i] <= 0.0f) {
          obj->scale[i] = target;
          finished[i] = true;
        }
        all = all && finished[i];
      }
      // Either the finished scale or being within one step ends the flight. At speed 4 and 10
      // units away, the first move leaves 6 and the second leaves 2, which counts as arrived. This
      // also covers d at 0, where the division above gives no usable scale, since the final values
      // are written over it.
      arrived = all || d <= speed;
    }
    if (arrived) {
      for (int i = 0; i < 3; ++i) {
        obj->pos[i] = pos[i];
        obj->scale[i] = target;
      }
      return 1;
    }
    TsWait(1);
  }
}
