// Object motions: setting, cross-fading and waiting, the per-frame advance,
// the player's replacement of the basic motions and the party following the
// leader's motions.
#include <cmath>
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/obj.h"

namespace {
constexpr u32 kFlagFloat = 26;   // story flag: the first replacement set
constexpr u32 kFlagSet2 = 324;   // story flag: the second replacement set
constexpr u32 kFlagHover = 11;   // story flag: the hover-board ride

// A party member riding behind the hovering leader keeps its walk and run.
bool held(const _OBJECT* o, s32 n) {
  if (!(o->stat & OBJ_STAT_PARTY) || !flag_bit(kFlagHover) || (o->scp_stat & OBJ_SCP_HOVER_OWN_MOT)) return false;
  return n == 102 || n == 103 || n == 194 || n == 195;
}

// Entry n of the motion-event list (entry 0 when n is no motion of it);
// null without the list or when that entry is empty.
_PS2_MOTION* event_entry(const _OBJECT* o, s32 n) { return o->mol_m ? GetMotion(o->mol_m, n) : nullptr; }

// Each follower of the leader, in prev order, while it follows and is not
// in event mode.
template <class F>
void party_each(_OBJECT* o, F apply) {
  if (!(o->stat & OBJ_STAT_LEADER)) return;
  for (_OBJECT* m = o->prev; m != &ObjectRoot && (m->stat & OBJ_STAT_PARTY) && !(m->stat & OBJ_STAT_EVENT);
       m = m->prev)
    apply(m);
}

void set_one(_OBJECT* o, s32 n) {
  const s32 m = motnum_fill(o, n);
  if (held(o, m) || !o->mol) return;
  o->mot = GetMotion(o->mol, m);
  o->mot_m = event_entry(o, m);
  o->motnum = m;
  o->f = o->f_prev = 0.0f;
  o->motlnk.spd = OBJ_LINK_SPD;
  o->motlnk.p = o->motlnk.p_m = nullptr;
  obj_effect_play(o);
}

enum LinkRule { kSkipCurrent, kAlsoCurrent };

// Starts the fade into motion m at frame f; a new weight step after the
// first when spd is given. False when the object is left alone.
bool link_one(_OBJECT* o, s32 m, f32 f, LinkRule rule, const f32* spd = nullptr) {
  if (held(o, m) || (rule == kSkipCurrent && m == o->motnum) || !o->mol || !o->mot) return false;
  o->motlnk.p = GetMotion(o->mol, m);
  o->motlnk.p_m = event_entry(o, m);
  o->motlnk.f = f;
  o->motlnk.t = o->motlnk.spd;
  if (spd) o->motlnk.spd = *spd;
  o->motnum = m;
  obj_effect_play(o);
  return true;
}

// Frame n stepped on by the advance, wrapped at both ends of the motion.
void advance_frame(_OBJECT* o, f32 step) {
  f32 n = o->f + step;
  o->f_prev = n;
  if (n > o->mot->end_frame) {
    n = 0.0f;
    obj_effect_play(o);
  } else if (n < 0.0f) {
    n = o->mot->end_frame;
  }
  o->f = n;
}

void scroll(f32& u, f32 step) {
  u += step;
  if (u < 0.0f) u += 1.0f;
  else if (u >= 1.0f) u -= 1.0f;
}

// Whether the unwrapped frame reached the end frame, in whole frames; a
// frame that is not a number never does.
bool at_end(const _OBJECT* o) { return std::trunc(o->f_prev) >= std::trunc(o->mot->end_frame); }
}  // namespace

s32 motnum_fill(_OBJECT* obj, s32 n) {
  if (!obj || obj != Player1) return n;
  if (flag_bit(kFlagFloat)) {
    if (n == 101) n = 193;
    else if (n == 102) n = 194;
    else if (n == 103) n = 195;
  }
  if (flag_bit(kFlagSet2)) {
    if (n == 101) n = 157;
    else if (n == 102) n = 301;
    else if (n == 103) n = 302;
  }
  return n;
}

void obj_motion_set(_OBJECT* obj, s32 n) {
  set_one(obj, n);
  party_each(obj, [n](_OBJECT* m) { obj_motion_set(m, n); });
}

void obj_motion_set2(_OBJECT* obj, s32 n) { set_one(obj, n); }

void obj_motion_link(_OBJECT* obj, s32 n) {
  const s32 m = motnum_fill(obj, n);
  if (!held(obj, m) && m != obj->motnum && obj->mol && obj->mot) {
    if (obj->motlnk.p) obj->f = obj->f_prev = 0.0f;  // a second link restarts the outgoing motion
    _PS2_MOTION* in = GetMotion(obj->mol, m);
    link_one(obj, m, obj->fspd < 0.0f && in ? in->end_frame - 1.0f : 0.0f, kSkipCurrent);
  }
  party_each(obj, [n](_OBJECT* p) { obj_motion_linkf(p, n, 0.0f); });
}

void obj_motion_linkf(_OBJECT* obj, s32 n, f32 f) {
  link_one(obj, motnum_fill(obj, n), f, kSkipCurrent);
  party_each(obj, [n, f](_OBJECT* p) { obj_motion_linkf(p, n, f); });
}

void obj_motion_linkf2(_OBJECT* obj, s32 n, f32 f) { link_one(obj, n, f, kAlsoCurrent); }

void obj_motion_linkf_spd(_OBJECT* obj, s32 n, f32 f, f32 spd) { link_one(obj, n, f, kSkipCurrent, &spd); }

void obj_motion_linkf_spd2(_OBJECT* obj, s32 n, f32 f, f32 spd) { link_one(obj, n, f, kAlsoCurrent, &spd); }

s32 obj_motion_end_check(_OBJECT* obj) { return obj->mot && !obj->motlnk.p && at_end(obj) ? 1 : 0; }

void obj_motion_wait(_OBJECT* obj) {
  while (obj->mot && (obj->motlnk.p || !at_end(obj))) TsWait(1);
}

void obj_motion_update(_OBJECT* obj) {
  if (!obj->mot || !obj->mol) return;
  obj->f_prev = obj->f;
  if (obj->motlnk.p) {
    const f32 t = obj->motlnk.t + obj->motlnk.spd * BattleSpeedScale;
    if (t >= 1.0f) {
      obj->mot = obj->motlnk.p;
      obj->mot_m = obj->motlnk.p_m;
      obj->f = obj->f_prev = obj->motlnk.f;
      obj->motlnk.p = obj->motlnk.p_m = nullptr;
      obj->motlnk.spd = OBJ_LINK_SPD;
      obj_effect_play(obj);
    }
    obj->motlnk.t = t;
  } else if (const f32 step = obj->fspd * BattleSpeedScale; step != 0.0f) {
    advance_frame(obj, step);
  }
  if (obj->stat & OBJ_STAT_UV_SCROLL) {
    scroll(obj->uv[0], obj->uv_spd[0] * BattleSpeedScale);
    scroll(obj->uv[1], obj->uv_spd[1] * BattleSpeedScale);
  }
}

void obj_motion_draw(_OBJECT* obj) {
  if (!obj->mdl) return;
  if (obj->motlnk.p)
    DrawMotionLink(obj->mdl, obj->mot, obj->motlnk.p, obj->f, obj->motlnk.f, obj->motlnk.t);
  else
    DrawMotion(obj->mdl, obj->mot, obj->f);
}

s32 CalcMotionObject(_OBJECT* obj) {
  _PS2_MODEL* mdl = obj->mdl;
  if (!mdl) return 0;
  for (int i = 0; i < 3; ++i) {
    mdl->pos[i] = obj->pos[i] + obj->draw_shift[i];
    mdl->rot[i] = obj->rot[i];
    mdl->scl[i] = obj->scale[i];
  }
  CalcMotion(mdl, obj->mot, obj->f);
  return 0;
}
