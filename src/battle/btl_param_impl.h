// What the computation and the application of battle/btl_param.h share:
// the combatant's parameter block, its resistances, defence draws and the
// saturating conversions.
#pragma once
#include <algorithm>
#include "battle/btl_param.h"
#include "game/p_param_rows.h"
#include "game/pc_block.h"
#include "game/pc_param.h"

namespace btl_param_impl {
inline _ENE_PARAM_WORK* ene_of(const _BTL_CHARA_STATE* bw) {
  return bw && (bw->stat & btl_stat::ENEMY) ? static_cast<_ENE_PARAM_WORK*>(bw->param) : nullptr;
}
inline _PC_PARAM_WORK* pc_of(const _BTL_CHARA_STATE* bw) {
  return bw && !(bw->stat & btl_stat::ENEMY) ? static_cast<_PC_PARAM_WORK*>(bw->param) : nullptr;
}
// Resistance k (1..28) of the target's current block, 0 without one.
inline s32 resist(const _BTL_CHARA_STATE* bw, s32 k) {
  if (const _ENE_PARAM_WORK* e = ene_of(bw)) return e->now.force[k - 1];
  if (const _PC_PARAM_WORK* p = pc_of(bw)) return s16(pc_block::get(p->now, pc_block::kForce01 + k - 1));
  return 0;
}
// A range pair drawn (param_draw), held to an int.
template <class T>
inline s32 range(T lo, T hi) {
  return s32(std::clamp<s64>(param_draw(lo, hi), INT32_MIN, INT32_MAX));
}
// rand % (hi - lo + 1) added to base: the draw of a battle value whose
// current value is base and whose sheet pair is lo..hi.
template <class T>
inline s32 drawn(s32 base, T lo, T hi) {
  return s32(std::clamp<s64>(s64(base) + param_draw(lo, hi) - s64(lo), INT32_MIN, INT32_MAX));
}
inline s32 sat(s64 v) { return s32(std::clamp<s64>(v, INT32_MIN, INT32_MAX)); }
inline s32 held(s64 v, s32 max) { return s32(std::clamp<s64>(v, 0, std::max(max, 0))); }
}  // namespace btl_param_impl
