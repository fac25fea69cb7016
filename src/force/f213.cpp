// Force 213: a press on the targets the force strikes down for good
// (stat_cng 0x40000): held and pressed flat over 20 frames from frame 40.
#include "battle/btl_param.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"

namespace {
constexpr s32 kStruck = btl_stat::DEATH_W;  // the state whose gain stat_cng shows
constexpr s32 kFrames = 91, kPressAt = 40, kPressEnd = 60, kLetGo = 70;
constexpr f32 kSpan = 20.0f;
constexpr s32 kHeld = btl_ctrl::HELD | btl_ctrl::REACT | btl_ctrl::STAGGER | btl_ctrl::DEAD;

f32 clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void press(_BATTLE_OBJECT* o) {
  const f32* s = o->scale_tmp;
  o->scale[1] = clamp(o->scale[1] - 0.95f * s[1] / kSpan, 0.05f * s[1], s[1]);
  for (s32 a : {0, 2}) o->scale[a] = clamp(o->scale[a] + 0.1f * s[a] / kSpan, s[a], 1.1f * s[a]);
}
}  // namespace

void f213_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  act_force_lock_start(t);
  force_play_each_box(w, 1065, "Frame_b", false);
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i)
    if (t->tgt[i] && (t->tgt[i]->stat_cng & kStruck)) t->tgt[i]->press_die_time = 20;
  _act_force_timing_set2(t, 0, 40, 0, 1, 0, 0, 0, 0);
  for (s32 k = 0; k < kFrames; ++k) {
    force_hit_step(w);
    for (s32 i = 0; i < n; ++i) {
      _BTL_CHARA_STATE* g = t->tgt[i];
      if (!g || !(g->stat_cng & kStruck)) continue;
      if (k == kPressAt) {
        g->ctrl |= kHeld;
        f32 v[4];
        force_node_pos(g, "Frame_c", v);
        force_play(1066, v);
      }
      // Runs for k = 40 to 59, the 20 calls that press() needs for the full squash. A target
      // without an object is still held, but has nothing to scale.
      if (k >= kPressAt && k < kPressEnd && g->obj) press(g->obj);
      // Only HELD is taken back here; REACT, STAGGER and DEAD are left as frame 40 set them.
      if (k == kLetGo) g->ctrl &= ~btl_ctrl::HELD;
    }
    TsWait(1);
  }
  act_force_lock_end(t);
}
