// Force 3: a bonbon that bounces on. Thrown at the first target as force
// 1's is; where it strikes, a second effect flies on to the enemy nearest
// that target (which takes the first target's place and results), or,
// without one, to a point 20 away on the ground plane, striking nothing.
#include <cmath>
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_shot.h"
#include "battle/btl_target.h"
#include "effect/eff_if.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "game/game.h"

namespace {
constexpr s32 kId = 3;
// Force 1's direction ranges scaled by 0.7; pow 0.4, damage scale 1.0,
// hit level 2, handler 0, sound 121, no trail.
const ForceBonbon kThrow3 = {-1.0f, 1.0f, 0.5f, 1.0f, 0.7f, 0.4f, 1.0f, 2, 0, 121, false};
constexpr f32 kStray = 20.0f;   // the bounce without a next enemy
constexpr f32 kBounceStep = 0.2f;
constexpr s32 kMoveFrom = 9, kSecondAt = 14, kStrayFrames = 15;
const s32 kNoRot[4] = {};
}  // namespace

void f003_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  const ForceRow* row = force_row_of(kId);
  _BTL_CHARA_STATE* first = force_tgt_count(t) ? t->tgt[0] : nullptr;
  if (!row || !first || !first->obj) {
    force_apply_once(w);
    return;
  }
  const ForceShape& s = row->shape;
  act_force_lock_start(t);
  _BONBON_SHOT_ETC req{};
  force_bonbon_throw(w, &req, first, kThrow3);
  while (!req.hit && !req.end) TsWait(1);
  if (req.hit) {
    w->shot = nullptr;  // the flight has let go of the request
    const f32* at = req.pos;
    f32 aim[4] = {at[0], at[1], at[2], 1.0f};
    _BTL_CHARA_STATE* next = battle_enemy_find_near(first->obj, first);
    if (next && next->obj) {
      act_force_lock_end(t);
      t->tgt[0] = next;
      act_force_lock_start(t);
      const f32* b = act_force_null_posBOX2(t, "Frame_b", 0, at, 0.0f);
      aim[0] = b[0], aim[1] = b[1], aim[2] = b[2];
      char who[32];
      gh_trace("force bounce id %d to %s", kId, force_who(next, who, sizeof who));
    } else {
      gh_trace("force bounce id %d to the field", kId);
      next = nullptr;
      const f32 a = float_rand2(-3.14159265f, 3.14159265f);
      aim[0] += kStray * std::cos(a);
      aim[2] += kStray * std::sin(a);
    }
    _EFFECT_PLAY_WORK* p = s.entry[0] >= 0 ? effect_play_pac(force_pac, at, kNoRot, 0, nullptr, s.entry[0]) : nullptr;
    force_bind_end_effect(w, p);
    f32 v[3];
    for (s32 a = 0; a < 3; ++a) v[a] = kBounceStep * (aim[a] - at[a]);
    const ForceTiming& m = s.tm;
    _act_force_timing_set2(t, m.pattern, m.start, m.tempo, m.hits, m.dmg_tempo, m.type2, m.root2, m.start2);
    for (s32 k = 0;; ++k) {
      if (next ? force_hits_done(w) : k == kStrayFrames) break;
      const bool runs = p && w->end_back_eff == p && w->_t.eff_endback == 0;
      if (k >= kMoveFrom && runs)
        for (s32 a = 0; a < 3; ++a) p->pos[a] += v[a];
      if (k == kSecondAt && next && runs && s.entry[1] >= 0)
        effect_play_pac(force_pac, p->pos, kNoRot, 0, nullptr, s.entry[1]);
      if (next) force_hit_step(w);
      TsWait(1);
    }
  }
  if (w->bon_hook) w->bon_hook->ctrl = nullptr;
  w->bon_hook = nullptr;
  force_signal(w->act_endback);
  act_force_lock_end(t);
  force_shot_finish(w, &req);
}
