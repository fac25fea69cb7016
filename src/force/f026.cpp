// Forces 26 and 140: a lasting field that strikes three times, each pass
// on the enemies (or party) standing then. A newer field of the kind ends
// the older one at its next check.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_param.h"
#include "battle/btl_target.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"
#include "game/game.h"
#include "game/p_param_rows.h"

namespace {
constexpr s32 kPasses = 3, kFirstWait = 120, kWait = 600, kFade = 15;
constexpr s32 kField = 130, kField140 = 655;
constexpr s32 kListed = 0x80;  // L's flag: a target list of the field's own
const f32 kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};

s32 play_count = 0;

bool running() { return (GameFlag & FORCE_GF_RUNNING) != 0; }

// The targets standing now, into L; the action's force, item, charge and
// end words kept. Answers the count.
s32 enumerate(_FORCE_WORK* w, _BTL_TGT_WORK* L) {
  const _BTL_TGT_WORK& a = w->_t;
  const s32 end = L->eff_endback, act = L->act_endback;
  _BTL_CHARA_STATE* actor = a.bw;
  const s32 n = force_enemy_actor(&a) ? battle_target_enum(L, actor, 2) : pc_battle_target_enum_pc(L, actor, 2, actor);
  L->eff_endback = end, L->act_endback = act;
  L->bw = actor;
  L->force = a.force, L->item = a.item;
  L->gauge = a.gauge, L->hit_per = a.hit_per;
  L->num = nullptr;
  L->main_tgt = n > 0 ? L->tgt[0] : nullptr;
  return n;
}
}  // namespace

s32 f026_play_count() { return play_count; }

s32 force_field_pass(_FORCE_WORK* w, _BTL_TGT_WORK* L, s32 id, s32 r) {
  const s32 n = enumerate(w, L);
  gh_trace("force %d pass %d targets %d", id, r, n);
  if (n > 0) param_calc(force_enemy_actor(&w->_t) ? 2 : 1, L);
  return n;
}

void f026_func(_FORCE_WORK* w) {
  const s32 id = w->_t.force ? s32(w->_t.force->id) : 26;
  const s32 mine = ++play_count;
  auto* L = static_cast<_BTL_TGT_WORK*>(_vq_malloc(sizeof(_BTL_TGT_WORK)));
  if (!L) {
    gh_dev_line("force %d: no room for its second work", id);
    return;
  }
  *L = w->_t;
  L->eff_endback = 0;
  w->second = L;
  _EFFECT_PLAY_WORK* p = force_play(id == 140 ? kField140 : kField, kOrigin);
  if (!p) return;  // no field: nothing applied, the task releases the actor
  p->eff_back = &L->eff_endback;
  w->second_eff = p;
  s32 frames = 0;
  bool ran = false;
  for (s32 r = 0; r < kPasses; ++r) {
    const s32 wait = r == 0 ? kFirstWait : kWait;
    for (s32 f = 0; f < wait && running() && play_count == mine; ++f) {
      TsWait(1);
      if (++frames == kFirstWait) force_signal(w->act_endback);
    }
    if (play_count != mine || !running()) {
      gh_trace("force %d field stops before pass %d", id, r);
      break;
    }
    if (force_field_pass(w, L, id, r) <= 0) break;
    w->t = L;
    L->flag |= kListed;
    _act_force_timing_set2(L, 0, 1, 0, 1, 0, 0, 0, 0);
    ran = true;
    while (!force_hits_done(w) && play_count == mine) {
      force_hit_step(w);
      TsWait(1);
    }
  }
  w->t = &w->_t;
  // A field that struck fades; one stopped before its first pass plays on,
  // unhooked at the task's end.
  if (ran && L->eff_endback == 0) {
    p->eff_back = nullptr;
    effect_fade_stop(p, kFade);
    w->second_eff = nullptr;
  }
}
