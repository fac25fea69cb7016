// The lists of targetable combatants and the turning step.
#include <cmath>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_entry.h"
#include "battle/btl_if.h"
#include "engine/vq_mtx.h"
#include "game/game_env.h"
#include "game/u_etc.h"

namespace {
// Builds the lists of combatants that can be targeted and turns an object toward a point. Enemies
// come from a walk of the object ring and party members from the party slots, and each call
// refills its list from zero. Both enemy functions go through the same test, so they agree on who
// counts as a target.
constexpr s32 kNotListedCtrl = btl_ctrl::NO_TARGET | btl_ctrl::DEAD;
constexpr s32 kNotListedStat = btl_stat::FATAL;  // death and the four fatal states
bool listed(const _BATTLE_OBJECT* o) {
  const _BTL_CHARA_STATE* b = o->bw;
  return b && (b->stat & btl_stat::ENEMY) && !(b->ctrl & kNotListedCtrl) && !(b->stat & kNotListedStat);
}
}  // namespace

bool battle_ene_targetable(const _BATTLE_OBJECT* obj) {
  // obj is only compared by address until it is met on the ring, so a pointer to an object that
  // has left gives false without being read.
  for (const _BATTLE_OBJECT* o = btl_obj_root.next; obj && o && o != &btl_obj_root; o = o->next)
    if (o == obj) return listed(o);
  return false;
}

void battle_ene_enum(_BATTLE_OBJECT* exclude, s32, s32 mode) {
  btl_obj_enum_c = 0;
  bool full = false;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o && o != &btl_obj_root; o = o->next) {
    if (!listed(o)) continue;
    if (mode == 1 && o == exclude) continue;
    // Tested before storing, so exactly BTL_ENE_ENUM_MAX targets still count as a complete list.
    if (btl_obj_enum_c == BTL_ENE_ENUM_MAX) {
      full = true;
      break;
    }
    btl_obj_enum[btl_obj_enum_c++] = o;
  }
  if (full) gh_dev_line("battle_ene_enum: more than %d targets: the list stops there", BTL_ENE_ENUM_MAX);
  gh_trace("battle_ene_enum %d", btl_obj_enum_c);
}

void battle_pc_enum(s32) {
  pc_stat_enum_c = 0;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) pc_stat_enum[i] = nullptr;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (!GameEnv.party_id[i]) continue;
    _BTL_CHARA_STATE* b = &bsys.pc_stat[i];
    if (b->ctrl & (btl_ctrl::DEAD | btl_ctrl::DOWN)) continue;
    pc_stat_enum[pc_stat_enum_c++] = b;
  }
  gh_trace("battle_pc_enum %d", pc_stat_enum_c);
}

s32 rotto360(_BATTLE_OBJECT* w, const f32* point, s32 speed) {
  const f32 v[3] = {w->pos[0] - point[0], w->pos[1] - point[1], w->pos[2] - point[2]};
  s32 r[3];
  u_CalcVecRotate(r, v);
  s32 d[3];
  for (s32 k = 0; k < 3; ++k) d[k] = GetDiffAng2(w->rot[k], r[k]);
  // Squared as floats: two differences of 32768 already sum to 2147483648, one more than an s32
  // holds.
  const f32 len = std::sqrt(f32(d[0]) * f32(d[0]) + f32(d[1]) * f32(d[1]) + f32(d[2]) * f32(d[2]));
  // A rotation already reached is reached whatever the speed.
  if (len == 0.0f || len < f32(speed)) {
    for (s32 k = 0; k < 3; ++k) w->rot[k] = r[k];
    return 0;
  }
  // The speed is shared out by each axis's part of the whole. Differences of 300, 400 and 0 at
  // speed 100 give a length of 500 and steps of 60, 80 and 0.
  for (s32 k = 0; k < 3; ++k) w->rot[k] += f2i_sat(f32(d[k]) / len * f32(speed));
  return 1;
}
