// Force 6: a press from above. Every target held, pressed flat at once at
// frame 80 and springing back from frame 142.
#include <cstring>
#include "base/trace.h"
#include "battle/btl_bonbon_parts.h"
#include "battle/btl_param.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"
#include "game/cam.h"
#include "ui/ruv_main.h"

namespace {
constexpr s32 kEntry = 30;
// The loop counts frames from 0, so the spring back runs on frames 142 to 224, 83 in all.
constexpr s32 kFrames = 225, kPress = 80, kCamera = 135, kSpring = 142;
constexpr s32 kCamPreset = 2, kCamEnd = 90;
constexpr f32 kFade = 0.125f;
const f32 kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Frame 80: every target flat at once (unless it guards everything), its
// scale remembered for the spring back.
void press_all(_BTL_TGT_WORK* t, f32 (*s)[4]) {
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i) {
    _BTL_CHARA_STATE* g = t->tgt[i];
    if (!g) continue;
    // Set ahead of the object and DEF_ALL tests, so a guarding target or one without an object
    // gets it too.
    g->press_die_time = 30;
    if (!g->obj) continue;
    _BATTLE_OBJECT* o = g->obj;
    // Replaces the copy made at the start, so the spring back aims at the scale of the press
    // frame, for guarding targets as well.
    std::memcpy(s[i], o->scale_tmp, sizeof s[i]);
    if (g->stat & btl_stat::DEF_ALL) continue;
    o->pos[1] = 0.0f;
    // The factors act on the saved scale, not the current one: a target standing at 1.0 goes to
    // 0.05 high and 1.1 wide in one step.
    o->scale[1] = 0.05f * s[i][1];
    o->scale[0] = 1.1f * s[i][0];
    o->scale[2] = 1.1f * s[i][2];
  }
  gh_trace("force 6 press targets %d", n);
}
}  // namespace

void f006_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  const bool party = !force_enemy_actor(t);
  if (party) InitRUVSelectAction();
  force_bind_end_effect(w, force_play(kEntry, kOrigin));
  const s32 n = force_tgt_count(t);
  f32 s[BTL_TGT_MAX][4] = {};
  for (s32 i = 0; i < n; ++i) {
    const _BATTLE_OBJECT* o = t->tgt[i] ? t->tgt[i]->obj : nullptr;
    if (o) std::memcpy(s[i], o->scale_tmp, sizeof s[i]);
    if (t->tgt[i]) t->tgt[i]->ctrl |= btl_ctrl::HELD;
  }
  // One hit with a start of 81, a frame past kPress, so that the results follow the flattening;
  // the two numbers must move together.
  _act_force_timing_set2(t, 1, 81, 0, 1, 0, 0, 0, 0);
  for (s32 k = 0; k < kFrames; ++k) {
    act_force_bon_fade(w, t, -kFade, kFade);
    force_hit_step(w);
    if (party && k == kCamera) battle_cam_effect_set(&battle_camera_base[kCamPreset], 0, kCamEnd, 1.0f);
    if (k == kPress) press_all(t, s);
    if (k >= kSpring) {
      act_force_bon_fade(w, t, 1.0f, 1.0f);
      for (s32 i = 0; i < n; ++i) force_spring_back(t->tgt[i], s[i]);
    }
    TsWait(1);
  }
  if (party) InitRUVSelectAction();
  force_signal(w->act_endback);
}
