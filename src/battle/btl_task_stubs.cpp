// STAND-INS for the combatants, the party's turn and states until
// they are built, each with a trace line: enough for a battle to run from
// its start to a result. Enemies act by spending full gauges; a throw
// strikes the aimed enemy as a full normal attack. See docs/battle.md.
#include <cstring>
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_cmd.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_result.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_fb.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"

namespace {
constexpr s32 kShotWait = 10;

void enemy_gone(_BATTLE_OBJECT* w) {
  _BTL_CHARA_STATE& b = w->_bw;
  battle_result_ene_add(&w->ene_param_work, b.stat);
  b.ctrl |= btl_ctrl::DEAD;
  b.hp = 0;
  gh_trace("battle enemy %d at %d %d %d down", w->ene_param_work.now.id, w->x, w->y, w->z);
  battle_ene_release(w, 0);
}

// The enemy the throw hits: the aimed one, else the first still standing.
_BATTLE_OBJECT* shot_target() {
  _BATTLE_OBJECT* t = target_obj_get();
  if (t && t->bw && t->bw->hp > 0 && (t->stat & 0x1)) return t;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
    if (o->bw && (o->bw->stat & btl_stat::ENEMY) && o->bw->hp > 0 && !(o->bw->ctrl & btl_ctrl::DEAD)) return o;
  return nullptr;
}

}  // namespace

void ene_action_ctrl(_TsSys* task) {
  auto* work = static_cast<_BTL_BOSS_WORK*>(task->work);
  _BATTLE_OBJECT* w = work ? work->obj : nullptr;
  if (!w) return;
  _BTL_CHARA_STATE& b = w->_bw;
  if (b.hp <= 0 || (b.ctrl & btl_ctrl::DEAD)) return enemy_gone(w);
  if (b.energy < ACTION_ENERGY_MAX) return;
  if (bsys.first_attack && (b.stat & btl_stat::FIRST_HELD)) {
    if (b.stat & btl_stat::FIRST_BEGUN) return;
    b.stat |= btl_stat::FIRST_BEGUN;
  }
  gh_trace("battle turn enemy %d at %d %d %d", b.param ? w->ene_param_work.now.id : 0, w->x, w->y, w->z);
  battle_energy_use(&b, nullptr, nullptr, nullptr, 0);
}

void ene_action_ctrl_boss(_TsSys* task) { ene_action_ctrl(task); }
void ene_action_ctrl_boss_bit(_TsSys* task) { ene_action_ctrl(task); }

namespace {
// A party object entered raises bsys.pc_die_smf; the ally's task lowers
// it while the ally is down (marking it so with ctrl 0x10, as the fall
// sequence does) and raises it again when it stands.
void member_down_mark(_TsSys* task) {
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (bsys.pc_tp[i] != task) continue;
    _BTL_CHARA_STATE& st = bsys.pc_stat[i];
    if (!st.obj) return;
    const bool down = (st.ctrl & btl_ctrl::DEAD) != 0, marked = (st.ctrl & btl_ctrl::DOWN) != 0;
    if (down && !marked) {
      st.ctrl |= btl_ctrl::DOWN;
      if (bsys.pc_die_smf > 0) --bsys.pc_die_smf;
      gh_trace("battle pc %d down pc_die_smf %d", i, bsys.pc_die_smf);
    } else if (!down && marked) {
      st.ctrl &= ~btl_ctrl::DOWN;
      ++bsys.pc_die_smf;
      gh_trace("battle pc %d stands pc_die_smf %d", i, bsys.pc_die_smf);
    }
    return;
  }
}
}  // namespace
void npc_task_ctrl(_TsSys* task) { member_down_mark(task); }
void boss_battle_update() {}
void battle_aura_entry(_BATTLE_OBJECT*) { gh_trace("stub battle_aura_entry"); }
void battle_state_update(_BTL_CHARA_STATE*, s32) {}
void battle_state_action_end_update(_BTL_CHARA_STATE*, s32) {}

void bonbon_shot(void*) {
  _BTL_CHARA_STATE* pc = bsys.active_pc_stat;
  if (_BATTLE_OBJECT* t = shot_target()) {
    if (pc) {
      // Strikes through the damage calculation as a full normal attack.
      std::memset(&pc->t, 0, sizeof pc->t);
      pc->t.bw = pc;
      pc->t.tgt_c = 1;
      pc->t.tgt[0] = t->bw;
      const f32 c = f32(bsys.bonbon_pow) / f32(ACTION_ENERGY_MAX);  // the player's charge scale
      pc->t.gauge = c >= 1.0f ? 1.5f : c > 0.75f ? 1.4f : c > 0.5f ? 1.2f : c > 0.25f ? 1.1f : 1.0f;
      pc->t.hit_per = 1.0f;
      pc->t.num = pc->num;
      param_calc(0, &pc->t);
      param_calc_set(&pc->t);
    }
    gh_trace("stub bonbon_shot %d %d %d: %d left", t->x, t->y, t->z, t->bw->hp);
  }
  // The charge took its part of the gauge already: the throw takes the rest.
  if (pc) pc->energy = btl_energy_clamp(s64(pc->energy) - (ACTION_ENERGY_MAX - bsys.bonbon_pow));
  TsWait(kShotWait);
}

void btl_test_reset() {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  std::memset(&def_btl_entry, 0, sizeof def_btl_entry);
  ACTION_ENERGY_MAX = 1000;
  btl_obj_enum_c = pc_stat_enum_c = 0;
  // The hit volumes lay in the old memory.
  bhit_root.next = bhit_root.prev = &bhit_root;
  bhit_root.wait = 0.0f;
  currenct_fld_tmp = nullptr;
  bmap_unique = 0;
  btl_line_test_reset();
  btl_hud_test_reset();
  btl_input_test_reset();
  btl_cmd_test_reset();
}
