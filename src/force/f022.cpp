// Force 22: a wave that sweeps the field. The wave's last particle emitter
// carries one hit volume; every frame the combatants it struck get the
// results at once, computed afresh from the action work as it was at the
// start, until the wave has played out.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "effect/wm_efm.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "game/game.h"

namespace {
constexpr s32 kId = 22;
constexpr f32 kWaveLift = 10.0f;
const f32 kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const s32 kNoRot[4] = {};

s32 particle_of(const _EFFECT_PLAY_WORK* p) {
  for (s32 h : p->bref_id)
    if (h >= 0) return h;
  return -1;
}

// The volume onto the wave's last emitter, turned into the field's frame
// (y to -y - 10, z to -z). The vector starts at the volume's own place
// turned back the same way, so an effect without an emitter leaves it
// where it is.
void follow(_BHIT_INFO* bh, s32 handle) {
  f32 v[4];
  bhit_get_pos(v, bh);
  f32 e[3] = {v[0], -v[1] - kWaveLift, -v[2]};
  CC_EFM_EffectGetLastEmitterPos(handle, e);
  const f32 to[3] = {e[0], -e[1] - kWaveLift, -e[2]};
  bhit_set_pos_world(bh, to);
}
}  // namespace

void force_wave_strike(_FORCE_WORK* w, const _BTL_TGT_WORK& keep, _FORCE_HIT_LIST* list) {
  // The wave's end mark may have been set this frame: it is kept.
  const s32 end = w->_t.eff_endback;
  w->_t = keep;
  w->_t.eff_endback = end;
  _BTL_TGT_WORK* t = w->t;
  gh_trace("force wave id %d struck %d", kId, force_hit_list_targets(t, list));
  param_calc(t->bw && (t->bw->stat & btl_stat::ENEMY) ? 2 : 1, t);
  param_calc_set(t);
  list->hit_list_c = 0;
}

void f022_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* bw = t->bw;
  const ForceRow* row = force_row_of(kId);
  const ForceHitRow* hr = force_hit_row(kId);
  _BTL_CHARA_STATE* first = force_tgt_count(t) ? t->tgt[0] : nullptr;
  if (!bw || !row || !hr) {
    gh_dev_line("force %d: no actor for its wave", kId);
    return;
  }
  const _BTL_TGT_WORK keep = *t;
  _EFFECT_PLAY_WORK* p = effect_play_pac(force_pac, kOrigin, kNoRot, 0, nullptr, row->shape.entry[0]);
  if (!p) {
    gh_dev_line("force %d: its wave could not be played", kId);
    return;  // nothing applied; the task releases the actor
  }
  force_bind_end_effect(w, p);
  _FORCE_HIT_LIST list;
  force_hit_list_init(&list, first ? first->obj : nullptr);
  _BHIT_ATTACK at;
  _PS2_MODEL* mdl = bw->obj ? bw->obj->mdl : nullptr;
  const u32 hid = bhit_get_id();
  force_list_volume(w, hr, mdl, hid, BHIT_DEF_CALL_BACK_F022, &at, &list);
  for (s32 k = 0; w->_t.eff_endback == 0; ++k) {
    _BHIT_INFO* bh = force_hit_find(hid, mdl);
    const s32 h = particle_of(p);  // p lives while the wave's end is not marked
    if (k > 0 && bh && h >= 0) follow(bh, h);
    if (list.hit_list_c > 0) force_wave_strike(w, keep, &list);
    TsWait(1);
  }
  bhit_delete_id(hid, mdl);
  w->bhit_c = 0;
  gh_trace("force volumes id %d deleted", kId);
  force_signal(w->act_endback);
}
