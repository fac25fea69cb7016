// The battle objects' motion player: one frame of motion with its blends,
// the dance counter and the texture scroll; the motion steps the battle
// tasks share (set, link, ended, health idle).
#include <cmath>
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_mot.h"
#include "game/game_env.h"
#include "platform/snd_if.h"

namespace {
constexpr s32 kRootNode = 3;  // obj_id / obj_pos entry of "Frame_root"
constexpr f32 kLowHealth = 0.2f;
constexpr s32 kIdle = 601, kIdleHurt = 612;

// One scroll step, wrapped into 0 <= u < 1 however long the step; a value
// that is not finite starts again at 0.
f32 scroll(f32 u, f32 step) {
  u += step;
  if (!std::isfinite(u)) return 0.0f;
  u -= std::floor(u);
  return u < 1.0f ? u : 0.0f;  // a tiny negative u rounds up to 1
}

void frame_step(_BATTLE_OBJECT* w) {
  const f32 step = w->fspd * BattleSpeedScale;
  if (step == 0.0f) return;
  const f32 n = w->f + step;
  w->f_prev = n;
  if (n > w->mot->end_frame) {
    w->f = 0.0f;
    obj_effect_play(w);
  } else if (n < 0.0f) {
    w->f = w->mot->end_frame;
  } else {
    w->f = n;
  }
}
}  // namespace

void btl_obj_motion_update(_BATTLE_OBJECT* w) {
  Set3DActorPos(w->sound_hd, w->obj_pos[kRootNode]);
  if (w->mot && w->mol) {
    w->f_prev = w->f;
    _OBJ_MOTLNK& l = w->motlnk;
    if (l.p) {
      l.t += l.spd * BattleSpeedScale;
      if (l.t >= 1.0f) {
        w->mot = l.p;
        w->f = w->f_prev = l.f;
        l.p = l.p_m = nullptr;
        l.spd = BTL_LINK_SPD;
      }
    } else {
      frame_step(w);
    }
  }
  w->dance_f = w->dance_f >= f32(BTL_DANCE_FRAMES) ? 0.0f : w->dance_f + 1.0f;
  if (w->obj_stat & btl_obj_stat::UV_SCROLL)
    for (s32 k = 0; k < 2; ++k) w->uv[k] = scroll(w->uv[k], w->uv_spd[k] * BattleSpeedScale);
}

void btl_obj_motion_link(_BATTLE_OBJECT* w, s32 n) {
  if (w->motnum == n || !w->mol || !w->mot) return;
  _OBJ_MOTLNK& l = w->motlnk;
  if (l.p) w->f = w->f_prev = 0.0f;  // the blend under way is given up
  l.p = GetMotion(w->mol, n);
  l.t = l.spd;
  w->motnum = n;
  l.f = w->fspd < 0.0f && l.p ? l.p->end_frame - 1.0f : 0.0f;
  obj_effect_play(w);
}

void btl_obj_motion_set(_BATTLE_OBJECT* w, s32 n) {
  if (!w->mol) return;
  w->mot = GetMotion(w->mol, n);
  w->motnum = n;
  w->f = w->f_prev = 0.0f;
  w->motlnk.spd = BTL_LINK_SPD;
  w->motlnk.p = w->motlnk.p_m = nullptr;
  obj_effect_play(w);
}

bool btl_obj_motion_ended(const _BATTLE_OBJECT* w) {
  return w->mot && !w->motlnk.p && std::trunc(w->f_prev) >= std::trunc(w->mot->end_frame);
}

s32 btl_obj_health_idle(const _BATTLE_OBJECT* w) {
  const _BTL_CHARA_STATE* b = w->bw;
  // No record, no maximum or absent: nothing left to stand on (0/0 would
  // be no number, and no number is never "a fifth or less").
  f32 r = 0.0f;
  if (b && b->hp_max > 0 && !(b->stat & btl_stat::ABSENT)) r = f32(b->hp) / f32(b->hp_max);
  return r <= kLowHealth ? kIdleHurt : kIdle;
}
