// STAND-IN for the kill records until they are built: a trace line. A combatant is named by its enemy id or
// its character id.
#include "base/trace.h"
#include "battle/btl_param_impl.h"

namespace {
s32 chara_id(const _BTL_CHARA_STATE* bw) {
  if (const _ENE_PARAM_WORK* e = btl_param_impl::ene_of(bw)) return e->now.id;
  if (const _PC_PARAM_WORK* p = btl_param_impl::pc_of(bw)) return pc_param_id(p);
  return -1;
}
}  // namespace

void SetEnemyKillInfo(_BTL_CHARA_STATE* target, _BTL_CHARA_STATE* attacker) {
  gh_trace("SetEnemyKillInfo %d %d", chara_id(target), chara_id(attacker));
}
