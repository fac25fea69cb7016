// Forces 52, 55 and 194: an effect kept in a status slot of each target
// (the shield slot for 52 and 55, the over-limit slot for 194). It
// outlives the force; the status update removes it.
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_press.h"

namespace {
struct SlotForce {
  s32 entry;
  _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*slot;
  s32 _BTL_CHARA_STATE::*end;
  const char* node;  // null: at the object's pos_tmp
};
constexpr SlotForce k052 = {260, &_BTL_CHARA_STATE::eff_shield, &_BTL_CHARA_STATE::_eff_shield, nullptr};
constexpr SlotForce k055 = {275, &_BTL_CHARA_STATE::eff_shield, &_BTL_CHARA_STATE::_eff_shield, nullptr};
constexpr SlotForce k194 = {970, &_BTL_CHARA_STATE::eff_overlimit, &_BTL_CHARA_STATE::_eff_overlimit, "Frame_root"};

// The slot's old effect let go, the new one in its place with the slot's
// end word.
void fill(_BTL_CHARA_STATE* g, const SlotForce& f) {
  _EFFECT_PLAY_WORK*& slot = g->*f.slot;
  s32& end = g->*f.end;
  force_slot_drop(slot, end);
  if (!g->obj) return;
  f32 v[4] = {g->obj->pos_tmp[0], g->obj->pos_tmp[1], g->obj->pos_tmp[2], 1.0f};
  if (f.node) force_node_pos(g, f.node, v);
  force_slot_fill(slot, end, f.entry, v);
}

void run(_FORCE_WORK* w, const SlotForce& f) {
  _BTL_TGT_WORK* t = w->t;
  _act_force_timing_set2(t, 1, 0, 0, 1, 0, 0, 0, 0);
  while (!force_hits_done(w)) {
    force_hit_step(w);
    const s32 n = force_tgt_count(t);
    for (s32 i = 0; i < n; ++i)
      if (force_target_due(w, i, 0) && t->tgt[i]) fill(t->tgt[i], f);
    TsWait(1);
  }
}
}  // namespace

void f052_func(_FORCE_WORK* w) { run(w, k052); }
void f055_func(_FORCE_WORK* w) { run(w, k055); }
void f194_func(_FORCE_WORK* w) { run(w, k194); }
