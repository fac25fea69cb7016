// STAND-INS for the force runtime until it is built, each with a trace line.
#include "force/force_if.h"
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_param.h"
#include "battle/btl_sys.h"
#include "game/p_param_rows.h"

_EFFECT_PLAY_WORK* force_eff_call(_BTL_CHARA_STATE* bw, s32 null_id, s32 id, s32 type) {
  gh_trace("stub force_eff_call pc %d null %d id %d type %d", bw ? bw->party_id : -1, null_id, id, type);
  return nullptr;
}

void btl_eff_call(_BTL_TGT_WORK* t) {
  if (!t) return;
  gh_trace("stub btl_eff_call force %d item %d targets %d", t->force ? s32(t->force->id) : -1,
           t->item ? s32(t->item->id) : -1, t->tgt_c);
  param_calc_set(t);
  if (t->bw) battle_energy_use(t->bw, nullptr, t->item, t->force, 0);
  t->act_endback = t->eff_endback = 1;
}
