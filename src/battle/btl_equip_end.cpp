// The party member's combatant after an equipment change (called by the
// party rules while a battle runs): the new maxima and speed, its points
// held within them.
#include "battle/btl_if.h"
#include "game/pc_param.h"

namespace {
s32 clamp_to(s32 v, s32 max) { return v < 0 ? 0 : v > max ? max : v; }
}  // namespace

void battle_pc_equip_end(_BTL_CHARA_STATE* bw, _PC_PARAM_WORK* pc) {
  if (!bw || !pc) return;
  bw->hp_max = pc->now.hp_max;
  bw->fp_max = pc->now.force_max;
  bw->hp = clamp_to(bw->hp, bw->hp_max);
  bw->fp = clamp_to(bw->fp, bw->fp_max);
  bw->energy_add = pc->now.speed;
}
